#include "support/menus/edition/edition_launcher.h"

#include <fmt/core.h>

#include <boost/json.hpp>

#include <cstdio>

#include "app/preferences/prefs.h"
#include "app/register_types.h"
#include "app/startup/game_init.h"
#include "boardview/register_types.h"
#include "core/services/finder.h"
#include "engine/controls/selectable.h"
#include "engine/files/files.h"
#include "engine/launch/launch.h"
#include "engine/network/tls/certificate.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/register_types.h"
#include "menus/register_types.h"
#include "net/account/account_provider.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/online_tls.h"
#include "online/platform/login.h"
#include "online/platform/platform_provider.h"
#include "online/register_types.h"
#include "playmat/register_types.h"
#include "support/boardview/edition/edition_board.h"
#include "support/engine/tap_targets.h"
#include "support/match/edition/edition_client.h"
#include "support/playmat/edition/register_types.h"
#include "support/rules/rules_test.h"
#include "support/source_folder.h"

namespace kvr::testing {

void EditionSceneLog::Describe(engine::Type<EditionSceneLog>& type) {
    type.Base<engine::Component>();
}

void EditionSceneLog::OnCreate() {
    engine::Scenes::Loaded().Add(this, &EditionSceneLog::loaded);
}

void EditionSceneLog::loaded(const std::string& scene, engine::LoadSceneMode mode) {
    if (mode != engine::LoadSceneMode::Single) return;
    fmt::print("scene {}\n", scene);
    std::fflush(stdout);
}

namespace {

std::optional<std::string>& screenFile() {
    static std::optional<std::string> file;
    return file;
}

}  // namespace

void EditionScreenWriter::Describe(engine::Type<EditionScreenWriter>& type) {
    type.Base<engine::Component>();
}

void EditionScreenWriter::SetFile(std::optional<std::string> file) {
    screenFile() = std::move(file);
}

void EditionScreenWriter::OnFrame() {
    if (!screenFile()) return;
    boost::json::object controls;
    for (const engine::Ref<engine::Selectable>& control : engine::Selectable::All()) {
        if (!control || !control->IsUsable()) continue;
        if (const auto point = TapPointOf(*control)) {
            boost::json::value& points = controls[control->Name()];
            if (!points.is_array()) points = boost::json::array{};
            points.as_array().push_back(boost::json::array{point->x, point->y});
        }
    }
    std::string text = boost::json::serialize(
        boost::json::object{{"scene", engine::Scenes::ActiveName()}, {"controls", std::move(controls)}});
    if (text == written) return;
    try {
        engine::Files::WriteAtomically(*screenFile(), text);
        written = std::move(text);
    } catch (const engine::IOException& error) {
        fmt::print(stderr, "edition_player: the screen file does not write: {}\n", error.Message());
        screenFile().reset();
    }
}

void EditionSignIn::Describe(engine::Type<EditionSignIn>& type) {
    type.Base<engine::Component>().Field("client", &EditionSignIn::client);
}

void EditionSignIn::OnStart() {
    StartRoutine(signIn());
}

engine::Routine EditionSignIn::signIn() {
    for (auto init = core::Finder::TryFind<app::GameInit>(); !init || !init->initialized;
         init = core::Finder::TryFind<app::GameInit>())
        co_yield engine::NextFrame;
    if (!online::PlatformProvider::HasValidToken()) co_return;
    const auto token = online::PlatformProvider::Token();
    core::Finder::FindOrThrow<net::AccountProvider>()->Initialize(
        online::AccountExtensions::ToSerializableAccount(*token));
    // The name that the lobby's forms name a new game for, as a sign-in by the form remembers it.
    app::Prefs::Get().RememberedScreenname.Set(token->Username.value_or(""));
    const auto lobby = core::Finder::TryFind<online::LobbySessionProvider>();
    if (!lobby) co_return;
    if (!lobby->Initialized()) lobby->InitializeWithClient(client);
    while (lobby && !lobby->Initialized()) co_yield engine::NextFrame;
    if (!lobby) co_return;
    fmt::print("signed in {}\n", token->AccountID.value_or(""));
    std::fflush(stdout);
}

EditionPlayerOptions ParseEditionPlayerOptions(const std::vector<std::string>& commandLine) {
    const std::pair<std::string_view, std::optional<std::string> EditionPlayerOptions::*> known[] = {
        {"--authority", &EditionPlayerOptions::authority}, {"--screen-file", &EditionPlayerOptions::screenFile}};
    EditionPlayerOptions options;
    for (std::size_t index = 0; index < commandLine.size(); ++index) {
        const std::string& argument = commandLine[index];
        bool taken = false;
        for (const auto& [option, member] : known) {
            if (argument == option && index + 1 < commandLine.size()) {
                options.*member = commandLine[++index];
            } else if (argument.starts_with(std::string(option) + "=")) {
                options.*member = argument.substr(option.size() + 1);
            } else {
                continue;
            }
            taken = true;
            break;
        }
        if (!taken) options.commandLine.push_back(argument);
    }
    return options;
}

int LaunchEditionPlayer(const std::vector<std::string>& commandLine) {
    const EditionPlayerOptions options = ParseEditionPlayerOptions(commandLine);
    engine::TlsOptions trusted;
    if (options.authority) {
        try {
            trusted.trustedRoots.push_back(engine::Certificate::Parse(engine::Files::ReadAll(*options.authority)));
        } catch (const std::exception& error) {
            fmt::print(stderr, "edition_player: the authority {} does not read: {}\n", *options.authority,
                       error.what());
            return 2;
        }
    }
    const auto registerTypes = [trusted] {
        // The codec's scan and the attribute table are made once: the edition registers everything before both.
        app::RegisterFrameworkTypes();
        online::RegisterTypes();
        match::RegisterTypes();
        menus::RegisterTypes();
        boardview::RegisterTypes();
        playmat::RegisterTypes();
        RegisterEditionClientTypes();
        RegisterRulesTypes();
        RegisterEditionBoardTypes();
        RegisterEditionPlaymatTypes();
        app::RegisterTypes();
        engine::Types::Register<EditionSceneLog>();
        engine::Types::Register<EditionScreenWriter, EditionSignIn>();
        match::MessageCommands::Reset();
        match::MessageCommands::Initialize();
        online::OnlineTls::SetOptions(trusted);
    };
    EditionScreenWriter::SetFile(options.screenFile);
    return engine::Launch(
        {.firstScene = EditionMainScene,
         .registerTypes = registerTypes,
         // The package holds only the configuration: the app's assets come from this checkout.
         // The board's scene takes the playmat's test templates (prompt bar, dialogs, camera rig, hand, icon).
         .assetFolders = {SourceFolder() / "tests/support/edition/assets",
                          SourceFolder() / "tests/support/playmat/assets", SourceFolder() / "assets"}},
        options.commandLine);
}

}  // namespace kvr::testing
