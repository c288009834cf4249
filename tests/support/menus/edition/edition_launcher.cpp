#include "support/menus/edition/edition_launcher.h"

#include <fmt/core.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/preferences/prefs.h"
#include "app/register_types.h"
#include "app/startup/game_init.h"
#include "boardview/paths/path_zindle.h"
#include "boardview/register_types.h"
#include "core/services/finder.h"
#include "engine/controls/selectable.h"
#include "engine/events/event_system.h"
#include "engine/files/files.h"
#include "engine/launch.h"
#include "engine/network/tls/certificate.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/entities/entities_provider.h"
#include "match/model/match_model.h"
#include "match/register_types.h"
#include "match/selection/selection_node_command_factory.h"
#include "menus/account/login_form.h"
#include "menus/register_types.h"
#include "net/account/account_provider.h"
#include "online/lobby/chat_view.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/platform/login.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"
#include "online/register_types.h"
#include "playmat/hud/prompt_renderer.h"
#include "playmat/pointer/click_and_drag.h"
#include "playmat/register_types.h"
#include "support/boardview/edition/edition_board.h"
#include "support/engine/screenshots.h"
#include "support/engine/tap_targets.h"
#include "support/match/edition/edition_client.h"
#include "support/match/edition/edition_mirror_check.h"
#include "support/menus/edition/edition_match_menu.h"
#include "support/playmat/edition/edition_assets.h"
#include "support/playmat/edition/edition_probe.h"
#include "support/playmat/edition/edition_results.h"
#include "support/playmat/edition/register_types.h"
#include "support/rules/rules_test.h"
#include "support/source_folder.h"
#include "ui/dialogs/activity_icons.h"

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

/// The name of a pile's view in the board's scene: the playmat's piles by their own names, a seat's after "Player"
/// for the local player's and "Opponent" for the other's; empty for what is no pile.
std::string viewNameOf(const match::SimpleEntities& entities, const data::EntityPtr& pile) {
    const data::EntityPtr holder = pile ? pile->Parent() : nullptr;
    if (!holder) return "";
    const std::string name = pile->EntityName().value_or("");
    if (holder == entities.Playmat) return name;
    if (std::ranges::find(entities.Players, holder) == entities.Players.end()) return "";
    const auto model = core::Finder::TryFind<match::MatchModel>();
    return (model && model->GetPlayer() == holder ? "Player" : "Opponent") + name;
}

/// The pieces of the still board and those that the player may choose, in the form that the screen file gives.
void describePieces(const EditionScreen& still, boost::json::object& described) {
    const auto provider = core::Finder::TryFind<match::EntitiesProvider>();
    const auto entities = provider && provider->Initialized()
                              ? std::dynamic_pointer_cast<match::SimpleEntities>(provider->Entities())
                              : nullptr;
    boost::json::object pieces;
    for (const auto& [id, rect] : still.pieces) {
        boost::json::object piece{{"rect", boost::json::array{rect.x, rect.y, rect.width, rect.height}}};
        data::EntityPtr entity;
        if (entities && entities->TryGetValue(id, entity)) {
            if (const std::string pile = viewNameOf(*entities, entity); !pile.empty()) {
                // A pile that takes dropped pieces.
                piece["pile"] = pile;
                piece["kind"] = "pile";
            } else {
                piece["pile"] = viewNameOf(*entities, entity->Parent());
                if (entity->Introduced() && entity->EntityName()) piece["name"] = *entity->EntityName();
            }
        }
        pieces[id.ToString()] = std::move(piece);
    }
    std::vector<std::string> offered;
    if (const auto pointer = core::Finder::TryFind<playmat::WuxClickAndDrag>()) {
        for (const core::EntityID& id : pointer->Clickable()) {
            if (still.pieces.contains(id)) offered.push_back(id.ToString());
        }
    }
    std::ranges::sort(offered);
    described["pieces"] = std::move(pieces);
    described["offered"] = boost::json::value_from(offered);
}

/// The scores that the results show, and the mirror beside them; none while they do not show.
std::optional<boost::json::object> describeResults() {
    const auto dialog = core::Finder::TryFind<EditionResultsDialog>();
    if (!dialog || !dialog->Visible()) return std::nullopt;
    const auto textOf = [](const engine::Ref<engine::Label>& label) { return label ? label->Text() : ""; };
    const auto provider = core::Finder::TryFind<match::EntitiesProvider>();
    const auto entities = provider && provider->Initialized() ? provider->Entities() : nullptr;
    return boost::json::object{{"player", textOf(dialog->playerScore)},
                               {"opponent", textOf(dialog->opponentScore)},
                               {"mirror", MirrorText(entities ? entities->Playmat : nullptr)}};
}

bool iconShows() {
    const auto icon = core::Finder::TryFind<ui::ConnectivityIcon>();
    return icon && icon->Animator && icon->Animator->sceneObject().ActiveInHierarchy() &&
           icon->Animator->GetBool("Visible");
}

}  // namespace

void EditionScreenWriter::Describe(engine::Type<EditionScreenWriter>& type) {
    type.Base<engine::Component>();
}

void EditionScreenWriter::SetFile(std::optional<std::string> file) {
    screenFile() = std::move(file);
}

void EditionScreenWriter::OnFrame() {
    if (std::exchange(flightDue, false)) OfferScreenshot("edition-flight");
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
    boost::json::object described{{"scene", engine::Scenes::ActiveName()}, {"controls", std::move(controls)}};
    // The control that the keys are on, for a test that walks by keys alone.
    const auto events = engine::EventSystem::Current();
    const engine::Ref<engine::SceneObject> focused = events ? events->Selected() : nullptr;
    described["focused"] = focused ? focused->Name() : "";
    // And where it stands, as two controls may share a name.
    const auto focusedControl = focused ? focused->GetComponent<engine::Selectable>() : nullptr;
    if (const auto point = focusedControl ? TapPointOf(*focusedControl) : std::nullopt)
        described["focusedAt"] = boost::json::array{point->x, point->y};
    const std::optional<EditionScreen> still = ProbeEditionScreen();
    described["still"] = still.has_value();
    if (still) describePieces(*still, described);
    dealt = dealt || (still && !still->pieces.empty());
    const auto provider = core::Finder::TryFind<EditionMatchProvider>();
    described["reconnecting"] = provider && provider->Match && provider->Match->Reconnecting();
    described["icon"] = iconShows();
    // Each choice that the player is asked for in turn gets a number of its own, so that a test sees an answer taken.
    const auto factory = core::Finder::TryFind<match::FlavoredSelectionNodeCommandFactory>();
    const void* node = factory && factory->InSelection() ? factory->Node().get() : nullptr;
    if (node != askedNode) {
        askedNode = node;
        ++asked;
    }
    described["asked"] = asked;
    // What the prompt bar tells the player, which is never nothing on the match screen.
    if (const auto prompt = core::Finder::TryFind<playmat::PromptRenderer>(); prompt && prompt->promptText)
        described["prompt"] = prompt->promptText->Text();
    if (auto results = describeResults()) described["results"] = std::move(*results);
    // The chat lines on the screen, as their text is written.
    boost::json::array chat;
    for (const engine::Ref<online::ChatMessageView>& line : engine::Scenes::FindComponents<online::ChatMessageView>()) {
        if (line && line->messageText && line->sceneObject().ActiveInHierarchy())
            chat.emplace_back(line->messageText->Text());
    }
    described["chat"] = std::move(chat);
    std::string text = boost::json::serialize(described);
    if (text == written) return;
    try {
        engine::Files::WriteAtomically(*screenFile(), text);
        written = std::move(text);
    } catch (const engine::IOException& error) {
        fmt::print(stderr, "edition_player: the screen file does not write: {}\n", error.Message());
        screenFile().reset();
    }
}

void EditionScreenWriter::OnLateFrame() {
    // A flight of the player's own turn, not one of the deal's, which fill the piles before any is shown.
    if (flightTaken || !dealt || !std::getenv("NECTRA_SCREENSHOTS")) return;
    for (const engine::Ref<boardview::PathZindle>& path : engine::Scenes::FindComponents<boardview::PathZindle>()) {
        if (!path || !path->IsPlaying() || !path->Unit() || path->CurrentPos() < 0.3F || path->CurrentPos() > 0.7F)
            continue;
        // Taken as the next frame starts, once this frame's flights have moved their pieces and been drawn.
        flightTaken = flightDue = true;
        return;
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
    if (token->Attributes) {
        const engine::Value* code = token->Attributes->ClientAttributes.TryGet("ScreenNameID");
        if (code && code->Is<std::string>()) app::Prefs::Get().RememberedScreennameID.Set(code->As<std::string>());
    }
    const auto lobby = core::Finder::TryFind<online::LobbySessionProvider>();
    if (!lobby) co_return;
    if (!lobby->Initialized()) lobby->InitializeWithClient(client);
    while (lobby && !lobby->Initialized()) co_yield engine::NextFrame;
    if (!lobby) co_return;
    // The first load of the notifications, which starts their polling, as a sign-in by the form waits for it.
    const commands::FailableCommandPtr notifications = menus::LoginForm::WaitForNotifications();
    co_yield notifications;
    if (notifications->Status().Failed()) {
        fmt::print(stderr, "edition_player: the notifications do not load: {}\n", notifications->Status().ToString());
        co_return;
    }
    // The platform's socket, which keeps the friend lists, as a sign-in by the form opens it.
    if (const auto platform = core::Finder::TryFind<online::PlatformProvider>()) {
        platform->Connect(app::Prefs::Get().SocialService.Get().value_or("") + online::UppercaseFirst(client), client);
    }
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
        engine::Types::Register<EditionSceneLog, EditionMatchMenu, EditionBackKeys>();
        engine::Types::Register<EditionScreenWriter, EditionSignIn>();
        match::MessageCommands::Reset();
        match::MessageCommands::Initialize();
        online::OnlineTls::SetOptions(trusted);
    };
    EditionScreenWriter::SetFile(options.screenFile);
    // The package holds the configuration and the texts: the app's other assets come from this checkout. The board's
    // scene takes the playmat's test templates (prompt bar, dialogs, camera rig, hand, icon).
    std::vector<std::filesystem::path> folders = EditionAssetFolders();
    folders.push_back(SourceFolder() / "assets");
    return engine::Launch(
        {.firstScene = EditionMainScene, .registerTypes = registerTypes, .assetFolders = std::move(folders)},
        options.commandLine);
}

}  // namespace kvr::testing
