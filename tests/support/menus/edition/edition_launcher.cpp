#include "support/menus/edition/edition_launcher.h"

#include <fmt/core.h>

#include <cstdio>

#include "app/register_types.h"
#include "boardview/register_types.h"
#include "engine/files/files.h"
#include "engine/launch/launch.h"
#include "engine/network/tls/certificate.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/register_types.h"
#include "menus/register_types.h"
#include "online/online_tls.h"
#include "online/register_types.h"
#include "playmat/register_types.h"
#include "support/boardview/edition/edition_board.h"
#include "support/match/edition/edition_client.h"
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

EditionPlayerOptions ParseEditionPlayerOptions(const std::vector<std::string>& commandLine) {
    static constexpr std::string_view Option = "--authority";
    EditionPlayerOptions options;
    for (std::size_t index = 0; index < commandLine.size(); ++index) {
        const std::string& argument = commandLine[index];
        if (argument == Option && index + 1 < commandLine.size()) {
            options.authority = commandLine[++index];
        } else if (argument.starts_with(std::string(Option) + "=")) {
            options.authority = argument.substr(Option.size() + 1);
        } else {
            options.commandLine.push_back(argument);
        }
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
        app::RegisterTypes();
        engine::Types::Register<EditionSceneLog>();
        match::MessageCommands::Reset();
        match::MessageCommands::Initialize();
        online::OnlineTls::SetOptions(trusted);
    };
    return engine::Launch(
        {.firstScene = EditionMainScene,
         .registerTypes = registerTypes,
         // The package holds only the configuration: the app's assets come from this checkout.
         .assetFolders = {SourceFolder() / "tests/support/edition/assets", SourceFolder() / "assets"}},
        options.commandLine);
}

}  // namespace kvr::testing
