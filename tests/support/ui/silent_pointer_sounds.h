#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/types/type.h"

namespace kvr::testing {

/// The shared widgets name the app's sound component; tests of the libraries below the app register this instead.
struct UIPointerSounds : engine::Component {
    static void Describe(engine::Type<UIPointerSounds>& type) {
        type.Base<Component>()
            .Field("downSound", &UIPointerSounds::downSound)
            .Field("submitSound", &UIPointerSounds::submitSound);
    }

    std::string downSound;
    std::string submitSound;
};

}  // namespace kvr::testing
