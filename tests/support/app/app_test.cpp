#include "support/app/app_test.h"

#include "app/register_types.h"
#include "app/startup/game_init.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"

namespace kvr::testing {

AppTest::AppTest() {
    device->profile.folders.package = folder.Path() / "package";
    WritePackaged("Localization/en_US.txt", "greeting = Hello");
    WriteAsset("scenes/Main.json", R"({"children": [{"use": "templates/managers", "GameInit": {"client": "test"}},
                                                     {"use": "templates/pools"}]})");
    WriteAsset("scenes/Menus.json", R"({"children": [{"use": "templates/pools"}]})");
}

void AppTest::WritePackaged(const std::string& path, std::string_view content) {
    folder.Write("package/assets/" + path, content);
}

void AppTest::BeginLaunch(std::string_view config) {
    WritePackaged("game.cfg", config);
    app::RegisterFrameworkTypes();
    engine::Scenes::Load("Main");
}

void AppTest::Launch(std::string_view config) {
    BeginLaunch(config);
    ASSERT_TRUE(WaitFor([&] { return HasLaunched(); }));
}

bool AppTest::HasLaunched() const {
    const auto init = core::Finder::TryFind<app::GameInit>();
    return init && init->initialized;
}

bool AppTest::RunToEnd(engine::SequencePtr work) {
    const engine::RoutineHandle routine = commands::CommandUtil::Execute(std::move(work));
    return WaitFor([&] { return routine->IsDone(); }) && !routine->Failed();
}

}  // namespace kvr::testing
