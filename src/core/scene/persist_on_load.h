#pragma once

#include "engine/scene/component.h"

namespace kvr::core {

/// Keeps its object across scene changes.
class PersistOnLoad : public engine::Component {
public:
    void OnCreate() override { sceneObject().KeepAcrossScenes(); }
};

}  // namespace kvr::core
