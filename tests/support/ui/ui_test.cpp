/*
 * Sets up a scene for user interface tests from registered types and JSON, and looks objects up in
 * it by path. Tests pick a platform with RunOn, build a canvas, then aim the pointer at what
 * CentreOf answers.
 */
#include "support/ui/ui_test.h"

#include "data/updates/update_manager.h"
#include "engine/assets/scenes.h"
#include "engine/scene/rect_transform.h"
#include "input/register_types.h"
#include "ui/platform/platform_util.h"
#include "ui/register_types.h"

namespace kvr::testing {

using namespace engine;

namespace {

class FixedPlatform final : public ui::IPlatformUtil {
public:
    explicit FixedPlatform(std::uint32_t current) : current(current) {}

    const std::vector<std::string>& Platforms() const override { return names; }
    std::uint32_t CurrentPlatform() override { return current; }
    std::uint32_t DefaultPlatform() const override { return UiTest::Tablet; }
    // The platform number is the index into names, so 1 gives Tablet; at() throws for 3 and above.
    std::string CurrentPlatformAsString() const override { return names.at(current); }

private:
    std::vector<std::string> names{"Uninitialized", "Tablet", "Phone"};
    std::uint32_t current;
};

}  // namespace

UiTest::UiTest() {
    // The types have to be registered before Build reads JSON that names them.
    input::RegisterTypes();
    ui::RegisterTypes();
    Add<data::UpdateManager>();
    Build(R"({"use": "templates/event_system"})");
}

void UiTest::RunOn(std::uint32_t platform) {
    ui::PlatformUtil::SetProjectPlatform(std::make_shared<FixedPlatform>(platform));
}

Ref<SceneObject> UiTest::BuildCanvas(std::string_view children) {
    const Ref<SceneObject> canvas =
        Build(R"({"name": "Canvas", "RectTransform": {}, "Canvas": {}, "children": )" + std::string(children) + "}");
    Step(2);
    return canvas;
}

SceneObject& UiTest::ObjectAt(std::string_view path) {
    const Ref<SceneObject> found = Scenes::Find(path);
    // Throwing here names the path that was wrong, where At and CentreOf would otherwise work on a
    // null reference.
    if (!found) throw ArgumentException("No active object is at " + std::string(path));
    return *found;
}

Vector2 UiTest::CentreOf(std::string_view path) {
    const RectTransform& rect = ObjectAt(path).rectTransform();
    return rect.TransformPoint({rect.LocalRect().Center(), 0});
}

}  // namespace kvr::testing
