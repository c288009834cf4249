/*
 * Collects the set-up choices for a new game and, in the two lobby dialogs, sends them as a
 * CreateLobbyGame request over the lobby socket. ConfigureGameDialog keeps counts chosen by
 * buttons, while MatchSetupDialog and its subclasses count seats from their slots. In both lobby
 * dialogs CreateGame sets isCreatingGame, which blocks a second request; GameCreated clears it and
 * opens the waiting room through OpenWaitingRoomFor. SetSocket must have supplied a connected
 * socket first, or nothing is sent. PassAndPlaySetupDialog handles seats and names and sends no
 * request.
 */
#include "menus/setup/game_setup_dialogs.h"

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/kvr_application.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/events/event_system.h"
#include "input/base/event_system_extensions.h"
#include "menus/lobby/waiting_room.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::menus {

using namespace engine;

namespace {

bool gamepadDrives() {
    return EventSystem::Current() && input::GetCurrentModuleType(EventSystem::Current()) == "Gamepad";
}

// An expired, a disposed and an unconnected socket all count as not connected. The dialogs hold
// the socket weakly, so they do not keep it alive.
bool connected(const std::weak_ptr<net::KVRWebSocket>& socket) {
    const auto current = socket.lock();
    return current && !current->Disposed() && current->IsConnected();
}

std::string gameName() {
    // A remembered name of Rook gives "Rook's Game"; with none remembered the name part is empty.
    return core::Format("{0}'s Game", app::Prefs::Get().RememberedScreenname.Get().value_or(""));
}

void interactable(const Ref<Button>& button, bool value) {
    if (button) button->SetInteractable(value);
}

/// The button of the current choice is the one that cannot be pressed.
void choose(int chosen, std::initializer_list<std::pair<int, Ref<Button>>> group) {
    // A value outside the group leaves its buttons as they are instead of enabling all of them.
    if (std::ranges::none_of(group, [&](const auto& each) { return each.first == chosen; })) return;
    for (const auto& [value, button] : group) interactable(button, value != chosen);
}

}  // namespace

// Both GameCreated methods end here. The waiting room must exist, or FindOrThrow throws; a missing
// lobby is passed over, and the room then opens without being set as its view.
void OpenWaitingRoomFor(const LobbyGamePtr& game, const std::weak_ptr<net::KVRWebSocket>& socket) {
    const auto room = core::Finder::FindOrThrow<WaitingForPlayersDialog>();
    // The room hears of joins, leaves, the start and the removal only as the current lobby view.
    if (const auto lobby = core::Finder::TryFind<RankedGameSelect>()) lobby->SetLobbyView(room);
    room->Init(game, socket);
    room->TryGoto(true);
}

void ConfigureGameDialog::Describe(Type<ConfigureGameDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("TwoPlayersButton", &ConfigureGameDialog::TwoPlayersButton)
        .Field("ThreePlayersButton", &ConfigureGameDialog::ThreePlayersButton)
        .Field("FourPlayersButton", &ConfigureGameDialog::FourPlayersButton)
        .Field("ZeroAIPlayersButton", &ConfigureGameDialog::ZeroAIPlayersButton)
        .Field("OneAIPlayersButton", &ConfigureGameDialog::OneAIPlayersButton)
        .Field("TwoAIPlayersButton", &ConfigureGameDialog::TwoAIPlayersButton)
        .Field("CasualButton", &ConfigureGameDialog::CasualButton)
        .Field("LiveButton", &ConfigureGameDialog::LiveButton)
        .Field("password", &ConfigureGameDialog::password)
        .Field("CreateGameButton", &ConfigureGameDialog::CreateGameButton)
        .Operation("SetTwoPlayers", &ConfigureGameDialog::SetTwoPlayers)
        .Operation("SetThreePlayers", &ConfigureGameDialog::SetThreePlayers)
        .Operation("SetFourPlayers", &ConfigureGameDialog::SetFourPlayers)
        .Operation("SetZeroAIPlayers", &ConfigureGameDialog::SetZeroAIPlayers)
        .Operation("SetOneAIPlayers", &ConfigureGameDialog::SetOneAIPlayers)
        .Operation("SetTwoAIPlayers", &ConfigureGameDialog::SetTwoAIPlayers)
        .Operation("SetCasualMatchType", &ConfigureGameDialog::SetCasualMatchType)
        .Operation("SetLiveMatchType", &ConfigureGameDialog::SetLiveMatchType)
        .Operation("CreateGame", &ConfigureGameDialog::CreateGame);
}

Routine ConfigureGameDialog::Show() {
    co_yield DialogRenderer::Show();
    SetButtonsForSelectedNumberOfPlayers();
    const auto lobby = core::Finder::TryFind<RankedGameSelect>();
    const bool casualWaiting = lobby && lobby->HasAlreadyPendingCasualGame();
    // The match type is picked anew at each showing, unlike the player counts: Casual on a mobile
    // platform with no casual game pending, Live otherwise.
    const bool casual = !casualWaiting && core::KVRApplication::isMobilePlatform();
    matchType = casual ? "Casual" : "Live";
    showMatchType(casual);
    if (!gamepadDrives()) interactable(CreateGameButton, true);
    isCreatingGame = false;
}

void ConfigureGameDialog::SetTwoPlayers() {
    setPlayers(2, numberOfAIPlayers, TwoPlayersButton);
}

void ConfigureGameDialog::SetThreePlayers() {
    // Humans and computers share four seats, so 3 humans with 2 computers would make 5; the
    // computers drop to 1.
    setPlayers(3, numberOfAIPlayers == 2 ? 1 : numberOfAIPlayers, ThreePlayersButton);
}

void ConfigureGameDialog::SetFourPlayers() {
    setPlayers(4, 0, FourPlayersButton);
}

void ConfigureGameDialog::SetZeroAIPlayers() {
    setPlayers(numberOfPlayers, 0, ZeroAIPlayersButton);
}

void ConfigureGameDialog::SetOneAIPlayers() {
    // With 4 humans chosen, a computer takes one of their seats: 4 and 0 become 3 and 1.
    setPlayers(numberOfPlayers == 4 ? 3 : numberOfPlayers, 1, OneAIPlayersButton);
}

void ConfigureGameDialog::SetTwoAIPlayers() {
    setPlayers(2, 2, TwoAIPlayersButton);
}

void ConfigureGameDialog::setPlayers(int humans, int computers, const Ref<Button>& chosen) {
    // Both counts are stored before the buttons are refreshed, since a choice in one group can
    // change the other. The callers pass pairs that total at most four.
    numberOfPlayers = humans;
    numberOfAIPlayers = computers;
    SetButtonsForSelectedNumberOfPlayers();
    attemptReselectChosenOption(chosen);
}

void ConfigureGameDialog::SetButtonsForSelectedNumberOfPlayers() {
    choose(numberOfPlayers, {{2, TwoPlayersButton}, {3, ThreePlayersButton}, {4, FourPlayersButton}});
    choose(numberOfAIPlayers, {{0, ZeroAIPlayersButton}, {1, OneAIPlayersButton}, {2, TwoAIPlayersButton}});
}

void ConfigureGameDialog::SetCasualMatchType() {
    const auto lobby = core::Finder::TryFind<RankedGameSelect>();
    // The refusal comes before matchType changes, so the earlier choice stays in force.
    if (lobby && lobby->HasAlreadyPendingCasualGame()) {
        Push<ui::ErrorDialog>()->WithMessage(core::L::LT("playonline.casual.error.alreadycreatedone"));
        return;
    }
    matchType = "Casual";
    showMatchType(true);
    attemptReselectChosenOption(CasualButton);
}

void ConfigureGameDialog::SetLiveMatchType() {
    matchType = "Live";
    showMatchType(false);
    attemptReselectChosenOption(LiveButton);
}

void ConfigureGameDialog::showMatchType(bool casual) {
    interactable(LiveButton, casual);
    interactable(CasualButton, !casual);
}

void ConfigureGameDialog::attemptReselectChosenOption(const Ref<Button>& button) {
    if (button && gamepadDrives()) StartRoutine(reselect(button));
}

// The routine resumes a frame later, so it takes its own copy of the Ref; a reference parameter
// could outlive what it refers to.
Routine ConfigureGameDialog::reselect(Ref<Button> button) {
    co_yield NextFrame;
    if (button) input::SelectIfAllowed(EventSystem::Current(), Ref<SceneObject>(button->sceneObject()));
}

void ConfigureGameDialog::CreateGame() {
    if (isCreatingGame) return;
    if (!connected(socket)) {
        Push<ui::ErrorDialog>()->WithMessage(core::L::LT("dialogmessages.login.errors.no.internet"));
        Log::Error("Socket isn't connected, cannot create game!");
        return;
    }
    // Marked before the write but after the connection check, so a second press is ignored while
    // an attempt without a connection can be repeated at once.
    isCreatingGame = true;
    interactable(CreateGameButton, false);
    auto request = std::make_shared<online::CreateLobbyGame>();
    request->name = gameName();
    request->numberOfAIPlayers = numberOfAIPlayers;
    request->numberOfPlayers = numberOfPlayers;
    request->matchType = matchType;
    request->password = password ? password->Text() : "";
    // Both optionals hold a value before the hook runs, so an override can fill them without
    // creating them.
    request->PlayerMetadata.emplace();
    request->options.emplace();
    addMatchMetadataAndOptions(*request);
    socket.lock()->Write(request);
}

void ConfigureGameDialog::GameCreated(LobbyGamePtr game) {
    isCreatingGame = false;
    OpenWaitingRoomFor(game, socket);
}

void PlayerSlot::Describe(Type<PlayerSlot>& type) {
    type.Field("Dropdown", &PlayerSlot::Dropdown).Field("InputField", &PlayerSlot::InputField);
}

void MatchSetupDialog::Describe(Type<MatchSetupDialog>& type) {
    type.Base<ui::DialogRenderer>().Field("slots", &MatchSetupDialog::slots);
}

Routine MatchSetupDialog::Show() {
    // The choices are reset before the base dialog is shown. The call is virtual, so a subclass's
    // own fields are cleared too, and each slot goes through the subclass's resetSlotState.
    resetMenuState();
    co_yield DialogRenderer::Show();
}

int MatchSetupDialog::getHumanPlayerCount() const {
    // Slots with choosers at 0, 1, 2 and 0 give 2 humans and 1 computer; the empty one enters
    // neither count, and a slot without a chooser counts as human.
    return static_cast<int>(std::ranges::count_if(slots, &PlayerSlot::IsHuman));
}

int MatchSetupDialog::getAIPlayerCount() const {
    return static_cast<int>(std::ranges::count_if(slots, &PlayerSlot::IsAI));
}

void MatchSetupDialog::resetMenuState() {
    for (PlayerSlot& slot : slots) resetSlotState(slot);
}

void MatchSetupDialog::resetSlotState(PlayerSlot& slot) {
    if (slot.Dropdown) slot.Dropdown->SetValue(0);
}

void GameTypeConfig::Describe(Type<GameTypeConfig>& type) {
    type.Field("locKey", &GameTypeConfig::locKey).Field("matchType", &GameTypeConfig::matchType);
}

void OnlineMatchSetupDialog::Describe(Type<OnlineMatchSetupDialog>& type) {
    type.Base<MatchSetupDialog>()
        .Field("gameTypeDescription", &OnlineMatchSetupDialog::gameTypeDescription)
        .Field("gameTypeDropdown", &OnlineMatchSetupDialog::gameTypeDropdown)
        .Field("password", &OnlineMatchSetupDialog::password)
        .Field("gameTypeConfigs", &OnlineMatchSetupDialog::gameTypeConfigs)
        .Operation("CreateGame", &OnlineMatchSetupDialog::CreateGame)
        .Operation("Event_GameTypeChanged", &OnlineMatchSetupDialog::Event_GameTypeChanged);
}

void OnlineMatchSetupDialog::OnStart() {
    rankedGameSelect = core::Finder::TryFind<RankedGameSelect>();
    gameTypeConfigMap.clear();
    // Entries are matched by position, so both lists must be equally long. Otherwise the map stays
    // empty, Event_GameTypeChanged ignores every index and matchType is left as it was.
    if (gameTypeDropdown && gameTypeDropdown->Options().size() == gameTypeConfigs.size()) {
        for (std::size_t index = 0; index < gameTypeConfigs.size(); ++index) {
            gameTypeConfigMap[static_cast<int>(index)] = gameTypeConfigs[index];
        }
    }
    // The map is ordered by key, so begin() is entry 0, the same one resetMenuState selects in the
    // dropdown.
    if (!gameTypeConfigMap.empty()) matchType = gameTypeConfigMap.begin()->second.matchType;
}

void OnlineMatchSetupDialog::Event_GameTypeChanged(int index) {
    const auto config = gameTypeConfigMap.find(index);
    if (config == gameTypeConfigMap.end()) return;
    if (gameTypeDescription) gameTypeDescription->text = core::L::LT(config->second.locKey);
    matchType = config->second.matchType;
}

void OnlineMatchSetupDialog::resetMenuState() {
    MatchSetupDialog::resetMenuState();
    if (gameTypeDropdown) gameTypeDropdown->SetValue(0);
    if (password) password->SetText("");
}

void OnlineMatchSetupDialog::CreateGame() {
    // Checked at creation because this dialog lets a casual entry be picked freely;
    // ConfigureGameDialog refuses it at the choice.
    if (isCasualMatch() && rankedGameSelect && rankedGameSelect->HasAlreadyPendingCasualGame()) {
        Push<ui::ErrorDialog>()->WithMessage(core::L::LT("playonline.casual.error.alreadycreatedone"));
        return;
    }
    if (isCreatingGame) return;
    if (!connected(socket)) {
        Log::Error("[MatchSetupDialog] No socket to write to, cannot create game.");
        return;
    }
    isCreatingGame = true;
    auto request = std::make_shared<online::CreateLobbyGame>();
    request->name = gameName();
    // The counts are read from the seats at the moment of sending, so no handler has to track
    // changes to them.
    request->numberOfAIPlayers = getAIPlayerCount();
    request->numberOfPlayers = getHumanPlayerCount();
    request->matchType = matchType;
    request->password = password ? password->Text() : "";
    socket.lock()->Write(request);
}

void OnlineMatchSetupDialog::GameCreated(LobbyGamePtr game) {
    isCreatingGame = false;
    OpenWaitingRoomFor(game, socket);
}

void PassAndPlaySetupDialog::Describe(Type<PassAndPlaySetupDialog>& type) {
    type.Base<MatchSetupDialog>()
        .Operation("Event_Player3ConfigUpdated", &PassAndPlaySetupDialog::Event_Player3ConfigUpdated)
        .Operation("Event_Player4ConfigUpdated", &PassAndPlaySetupDialog::Event_Player4ConfigUpdated)
        .Operation("GoToGame", &PassAndPlaySetupDialog::GoToGame);
}

std::string PassAndPlaySetupDialog::getNameForPlayer(int index) {
    return core::L::LT("passandplay.player{0}.name", index);
}

void PassAndPlaySetupDialog::Event_Player3ConfigUpdated(int index) {
    // Slots count from 0, so player 3 is slot 2 and player 4 is slot 3.
    showName(2, index);
}

void PassAndPlaySetupDialog::Event_Player4ConfigUpdated(int index) {
    showName(3, index);
}

void PassAndPlaySetupDialog::showName(std::size_t slot, int type) {
    // The name field shows only for a human, type 0. A missing slot or field is ignored, so a
    // shorter list of slots is allowed.
    if (slot < slots.size() && slots[slot].InputField) slots[slot].InputField->sceneObject().SetActive(type == 0);
}

void PassAndPlaySetupDialog::resetSlotState(PlayerSlot& slot) {
    MatchSetupDialog::resetSlotState(slot);
    // Names are cleared along with the seat types, so those typed for one game do not carry over
    // to the next showing.
    if (slot.InputField) slot.InputField->SetText("");
}

}  // namespace kvr::menus
