#pragma once

#include <string>

#include "core/text/format.h"
#include "data/composition/data_composition.h"

namespace kvr::data {

/// Says whether a list goes back to where it was scrolled to.
class ScrollPositionData : public DataComponent {
public:
    explicit ScrollPositionData(bool shouldRestoreScroll) : ShouldRestoreScroll(shouldRestoreScroll) {}

    DataComponentPtr Clone() const override { return std::make_shared<ScrollPositionData>(*this); }
    std::string ToString() const override {
        return core::Format("[ScrollPositionData: ShouldRestoreScroll = {0}]", ShouldRestoreScroll);
    }

    const bool ShouldRestoreScroll;
};

}  // namespace kvr::data
