/*
 * Runs the app from the source folder on a display of fixed size and plays it by tapping named
 * controls. Each tap waits for its control to be reachable, then for the screen to be ready again
 * before the next one is looked up.
 */
#include "support/companion/companion_test.h"

#include "companion/register_types.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/device/application.h"
#include "engine/files/files.h"
#include "engine/types/field_data.h"
#include "support/source_folder.h"

namespace kvr::testing {

using namespace engine;
using namespace companion;
using core::Finder::FindOrThrow;

CompanionTest::CompanionTest() {
    device->profile.folders.package = SourceFolder();
    device->display.size = {1280, 720};
}

void CompanionTest::Launch() {
    RegisterAllTypes();
    Scenes::Load("Main");
    ASSERT_TRUE(WaitFor([] { return Scenes::ActiveName() == "Nectra"; }));
    // The new scene gets a frame first, since settling looks up its screen controller and throws
    // when there is none.
    Step();
    Settle();
}

void CompanionTest::Relaunch() {
    Restart();
    Launch();
}

Vector2 CompanionTest::PointWhenShown(std::string_view name) {
    if (!StepUntil([name] { return PointOf(name).has_value(); }, 10)) {
        throw TimeoutException("Nothing named " + std::string(name) + " can be tapped.");
    }
    return *PointOf(name);
}

void CompanionTest::Tap(Names names) {
    for (const std::string_view name : names) {
        // The point is found anew for each name, as the tap before may have changed the screen.
        input.Click(PointWhenShown(name));
        Settle();
    }
}

void CompanionTest::Settle() {
    ASSERT_TRUE(StepUntil([] { return Screen().readyForAction; }));
    // Half a second more lets motion end that readiness does not cover.
    StepFor(0.5F);
}

OrdaneDeck& CompanionTest::Deck() {
    return *FindOrThrow<OrdaneDeck>();
}

NectraDataController& CompanionTest::Data() {
    return *FindOrThrow<NectraDataController>();
}

std::filesystem::path CompanionTest::SaveFile() {
    return Application::PersistentDataPath() / "savedgames/nectra.json";
}

std::optional<NectraModel> CompanionTest::ReadSave(const std::filesystem::path& file) {
    // A save that does not exist yet reads as empty rather than as an error.
    return std::filesystem::exists(file) ? FieldJson::Read<NectraModel>(Files::ReadAll(file)) : std::nullopt;
}

}  // namespace kvr::testing
