#pragma once

#include <string>

#include "engine/scene/component.h"

namespace kvr::app {

/// Shows the client's version on the label of its object.
class VersionNumberText final : public engine::Component {
public:
    static void Describe(engine::Type<VersionNumberText>& type);

    void OnStart() override;

    /// The text before the number; may be empty.
    std::string prefixLocaleKey = "login.versionPrefix";
};

}  // namespace kvr::app
