#pragma once

#include <optional>
#include <string>

#include "engine/types/type.h"

namespace kvr::data {

/// One reward. On the wire it names its class under "name".
class RewardDefinition {
public:
    static void Describe(engine::Type<RewardDefinition>& type);

    virtual ~RewardDefinition() = default;
    virtual std::string ToString() const;

    std::optional<std::string> RewardType;
    int RewardAmount = 0;
    std::optional<std::string> Flavor;

protected:
    RewardDefinition() = default;
};

class NoReward : public RewardDefinition {};

}  // namespace kvr::data
