#pragma once

#include "core/events/event_dispatcher.h"
#include "data/register_types.h"
#include "support/ui/ui_test.h"

namespace kvr::testing {

/// The press managers, and a camera through which the world's x and y are the pixels of a 1280 by 720 screen.
class PointedThingsTest : public UiTest {
public:
    PointedThingsTest() {
        data::RegisterTypes();
        Add<core::EventDispatcher>();
        Build(R"({"name": "Eye", "tag": "FastFind", "InputManager": {}, "ClickDispatcher": {},
            "Transform": {"position": [640, 360, -10]}, "Camera": {"orthographic": true, "orthographicSize": 360}})");
    }

    /// A square of 100 pixels around a point that the pointer can hit, with further components given as JSON.
    engine::Ref<engine::SceneObject> BuildThing(engine::Vector2 at, const std::string& components) {
        const auto thing =
            Build(R"({"RectTransform": {}, "RectTransformBounds": {}, "BoxCollider": {"size": [100, 100, 1]}, )" +
                  components + "}");
        thing->transform().SetPosition({at, 0});
        return thing;
    }
};

}  // namespace kvr::testing
