#include "support/app/app_test.h"

#include <map>

#include "app/register_types.h"
#include "app/services/edition_services.h"
#include "app/startup/game_init.h"
#include "commands/blocks/leaves.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "engine/assets/scenes.h"
#include "engine/files/files.h"
#include "engine/types/type_registry.h"

namespace kvr::testing {

namespace {

/// The first screen of an edition, which greets nobody.
class StandInMainMenu final : public engine::Component, public app::IMainMenu {
public:
    static void Describe(engine::Type<StandInMainMenu>& type) { type.Base<engine::Component>(); }
    engine::SequencePtr ShowMainMenu() override { return commands::Noop(); }
    engine::SequencePtr ShowStartUpPrompts() override { return commands::Noop(); }
};

/// Leaves the account's notifications without a source.
class StandInNotificationsConnector final : public engine::Component, public app::INotificationsConnector {
public:
    static void Describe(engine::Type<StandInNotificationsConnector>& type) { type.Base<engine::Component>(); }
    void Connect(net::Notifications&, const std::string&, const std::string&) override {}
};

}  // namespace

void WritePackagedTexts(const std::filesystem::path& package, const std::vector<std::filesystem::path>& folders) {
    // Keyed by file name, so en_US.txt from two folders becomes one text with the later folder's
    // lines below the earlier ones.
    std::map<std::filesystem::path, std::string> merged;
    for (const std::filesystem::path& folder : folders) {
        // A folder without texts is skipped, because iterating over a missing directory would
        // throw.
        if (!std::filesystem::is_directory(folder / "Localization")) continue;
        // The order of iteration is unspecified, which does no harm: names within one folder are
        // unique, and only the order of the folders decides which text comes last.
        for (const auto& texts : std::filesystem::directory_iterator(folder / "Localization")) {
            if (texts.path().extension() != ".txt") continue;
            // Each file may begin with a byte-order mark, which would otherwise end up inside the line before it.
            merged[texts.path().filename()] +=
                core::Strings::TrimFormatCharacters(engine::Files::ReadAll(texts.path())) + "\n";
        }
    }
    engine::Files::CreateFolder(package / "assets/Localization");
    for (const auto& [file, text] : merged)
        engine::Files::WriteAtomically(package / "assets/Localization" / file, text);
}

AppTest::AppTest() {
    // Has to name the same directory that WritePackaged writes below, or start-up would not find
    // the files.
    device->profile.folders.package = folder.Path() / "package";
    WritePackaged("Localization/en_US.txt", "greeting = Hello");
    // Components are named by their type, so these scenes can be loaded only after
    // RegisterAppTypes has run.
    WriteAsset("scenes/Main.json", R"({"children": [{"use": "templates/managers", "GameInit": {"client": "test"},
                                                      "StandInNotificationsConnector": {}},
                                                     {"use": "templates/pools"}]})");
    WriteAsset("scenes/Menus.json", R"({"children": [{"use": "templates/pools"},
                                                      {"name": "Menu", "tag": "FastFind", "StandInMainMenu": {}}]})");
}

void AppTest::WritePackaged(const std::string& path, std::string_view content) {
    folder.Write("package/assets/" + path, content);
}

void AppTest::RegisterAppTypes() {
    app::RegisterFrameworkTypes();
    engine::Types::Register<StandInMainMenu, StandInNotificationsConnector>();
}

void AppTest::BeginLaunch(std::string_view config) {
    WritePackaged("game.cfg", config);
    RegisterAppTypes();
    // Loaded last, since start-up needs both game.cfg and the registered types.
    engine::Scenes::Load("Main");
}

void AppTest::Launch(std::string_view config) {
    BeginLaunch(config);
    // A failed ASSERT leaves only this function. The calling test runs on unless it checks
    // HasFatalFailure itself.
    ASSERT_TRUE(WaitFor([&] { return HasLaunched(); }));
}

bool AppTest::HasLaunched() const {
    // Until "Main" is loaded there is no GameInit to find, which counts as not launched.
    const auto init = core::Finder::TryFind<app::GameInit>();
    return init && init->initialized;
}

bool AppTest::RunToEnd(engine::SequencePtr work) {
    const engine::RoutineHandle routine = commands::CommandUtil::Execute(std::move(work));
    // The wait comes first, so work that never ends gives false, and Failed is asked only of a
    // routine that is over.
    return WaitFor([&] { return routine->IsDone(); }) && !routine->Failed();
}

}  // namespace kvr::testing
