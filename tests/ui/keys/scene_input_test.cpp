/*
 * Checks that loading a scene does not change which input module is in use, gamepad or pointer.
 * For five shipped scenes it cuts the event system out of the scene's JSON, saves it as a small
 * scene of its own and loads that after using one device and then the other.
 */
#include <gmock/gmock.h>

#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "engine/events/event_system.h"
#include "input/base/event_system_extensions.h"
#include "support/logged.h"
#include "support/ui/ui_test.h"

namespace kvr {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;

class SceneInputTest : public UiTest {};

TEST_F(SceneInputTest, EachShippedSceneKeepsTheInputModuleThatWasCurrentBeforeIt) {
    // Grows with each use, so that the pointer really moves; going to the same place twice would
    // be no movement.
    float mouseAt = 100;
    for (const char* scene : {"Menus", "Nectra", "Landing_Phone", "Lobby_Phone", "Companions_Phone"}) {
        // The scene's own event system, alone.
        const Value document = Resources::Package().Document(std::string("scenes/") + scene + ".json");
        const auto& children = document["children"].As<Value::List>();
        const auto events = std::ranges::find_if(children, [](const Value& child) {
            // TryAs gives null for a child without a text under "use", so such children are passed
            // over.
            const auto* used = child["use"].TryAs<std::string>();
            return used && *used == "templates/event_system";
        });
        ASSERT_NE(events, children.end()) << scene;
        const std::string alone = std::string("EventsOf") + scene;
        WriteAsset("scenes/" + alone + ".json", R"({"children": [)" + events->ToJson() + "]}");
        for (const std::string type : {"Gamepad", "MouseOrTouch"}) {
            if (type == "Gamepad") {
                user.Press(GamepadButton::North);
            } else {
                user.MoveMouse({700, mouseAt += 10});
            }
            // Makes sure that the device took effect before the load; otherwise the check after it
            // could pass or fail for the wrong reason.
            ASSERT_EQ(input::GetCurrentModuleType(EventSystem::Current()), type);
            Scenes::Load(alone);
            Step(2);
            EXPECT_EQ(input::GetCurrentModuleType(EventSystem::Current()), type) << scene;
        }
    }
    // The loads must not have logged anything either.
    EXPECT_THAT(Logged::TakeAll(), IsEmpty());
}

}  // namespace
}  // namespace kvr
