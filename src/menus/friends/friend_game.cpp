/*
 * Lets the player fill the slots of a friend game from a picker and challenges the chosen friends.
 * The slots live in one model held by CreateFriendGame; selecting and removing both write through
 * updateSlot, which also refreshes the create button, and each slot view draws its entry from that
 * model. The picker does not pass its choice along: it stores it, and a continuation reads it
 * back. Sending first collects the accounts and names, and starts the request only if every chosen
 * friend's id can be read.
 */
#include "menus/friends/friend_game.h"

#include <algorithm>

#include "commands/failures/interruption.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/text/format.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "input/base/event_system_extensions.h"
#include "input/module/module_type.h"
#include "menus/account/request_friend_match.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using namespace engine;
using core::L::LT;

// The returned reference points into the slot vector, so it must not be kept across Init, which
// replaces that vector.
const CreateFriendGameData::Slot& CreateFriendGameData::Get(int index) const {
    if (index < 0 || index >= Length()) {
        throw ArgumentOutOfRangeException(core::Format("No slot {0} in a friend game", index));
    }
    return slots[index];
}

void CreateFriendGameData::Set(int index, Slot entry) {
    if (index < 0 || index >= Length()) {
        Log::Error(core::Format("Trying to set slot in CreateFriendGameData with invalid index {0}", index));
        return;
    }
    slots[index] = std::move(entry);
    MarkDirty();
}

bool CreateFriendGameData::AnySlotsOccupied() const {
    return std::ranges::any_of(slots, [](const Slot& slot) { return slot.has_value(); });
}

// The whole vector is replaced, so Length follows the number of values given and need not stay at
// three.
void CreateFriendGameData::Init(std::vector<Slot> values) {
    slots = std::move(values);
    MarkDirty();
}

void FriendSelectMenu::Describe(Type<FriendSelectMenu>& type) {
    type.Base<FriendListRenderer>();
}

void FriendSelectMenu::Init(const std::shared_ptr<CreateFriendGameData>& gameData,
                            const CreateFriendGameData::Slot& current) {
    // Comes first because provider is looked up in OnEnable, and the loop below needs it to find
    // the friends who do not play this game.
    sceneObject().SetActive(true);
    hiddenFriends.clear();
    if (provider) {
        for (const online::RosterEntryPtr& entry : provider->Friends.All()) {
            if (entry && !entry->PlaysThisGame) hiddenFriends.push_back(*entry);
        }
    }
    for (int slot = 0; gameData && slot < gameData->Length(); ++slot) {
        const CreateFriendGameData::Slot& other = gameData->Get(slot);
        // The slot's own friend stays visible so that it can be highlighted and chosen again. With
        // A and B placed, editing A's slot hides only B, while editing the empty slot hides both.
        if (other && !(current && other->GetAccountID() == current->GetAccountID())) hiddenFriends.push_back(*other);
    }
    highlightedFriend = current;
}

Routine FriendSelectMenu::Show() {
    co_yield FriendListRenderer::Show();
    // Drops the choice of an earlier visit, so LastSelected holds a friend only after one is
    // picked in this one.
    lastSelected.reset();
    isModal = true;
}

void FriendSelectMenu::SelectEntry(const online::RosterEntry& entry) {
    // Stored before the dialog continues, because the continuation set in Event_SelectFriend reads
    // LastSelected.
    lastSelected = entry;
    ContinueOrHide(false);
}

void CreateFriendGame::Describe(Type<CreateFriendGame>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("createGameButton", &CreateFriendGame::createGameButton)
        .Field("Client", &CreateFriendGame::Client)
        .Operation("Event_SelectFriend", &CreateFriendGame::Event_SelectFriend)
        .Operation("Event_RemoveFriend", &CreateFriendGame::Event_RemoveFriend)
        .Operation("SendChallenge", &CreateFriendGame::SendChallenge)
        .Operation("Back", &CreateFriendGame::Back);
}

void CreateFriendGame::OnStart() {
    selectMenu = core::Finder::TryFind<FriendSelectMenu>();
}

// The new model has only empty slots, so the button starts disabled.
void CreateFriendGame::addDataToModel() {
    gameData = std::make_shared<CreateFriendGameData>();
    GetViewModel()->Composition()->Add(gameData);
    if (createGameButton) createGameButton->SetInteractable(false);
}

// GetViewModel is called for its effect: gameData is created in addDataToModel and is null until
// that has run.
std::shared_ptr<CreateFriendGameData> CreateFriendGame::GameData() {
    GetViewModel();
    return gameData;
}

void CreateFriendGame::Init(std::vector<CreateFriendGameData::Slot> setup) {
    GameData()->Init(std::move(setup));
    showCreateButton();
}

void CreateFriendGame::showCreateButton() {
    const bool occupied = GameData()->AnySlotsOccupied();
    if (!createGameButton) return;
    createGameButton->SetInteractable(occupied);
    const auto module = input::OnEventSystem<input::CurrentInputModuleType>();
    // With a gamepad the button is hidden altogether, not just disabled. SendChallenge checks the
    // same active state, so it also does nothing while the button is hidden.
    if (module && module->IsGamepad()) createGameButton->sceneObject().SetActive(occupied);
}

void CreateFriendGame::updateSlot(int slot, CreateFriendGameData::Slot entry) {
    GameData()->Set(slot, std::move(entry));
    showCreateButton();
}

void CreateFriendGame::Event_SelectFriend(int slot) {
    // OnStart may have found no picker, so the search is repeated here, this time throwing if
    // there is none.
    if (!selectMenu) selectMenu = core::Finder::FindOrThrow<FriendSelectMenu>();
    // Init must come before the picker is pushed, since showing it fills the list from the hidden
    // and highlighted friends set here.
    selectMenu->Init(GameData(), GameData()->Get(slot));
    Push<FriendSelectMenu>();
    // The slot number is captured by value and both dialogs are tested, as either may be gone when
    // the player has chosen.
    selectMenu->ThenContinueTo(Ref<CreateFriendGame>(this), [self = Ref(this), picker = selectMenu, slot] {
        if (self && picker) self->updateSlot(slot, picker->LastSelected());
    });
}

void CreateFriendGame::Event_RemoveFriend(int slot) {
    updateSlot(slot, std::nullopt);
}

void CreateFriendGame::SendChallenge() {
    if (!createGameButton || !createGameButton->sceneObject().ActiveSelf()) return;
    std::vector<core::AccountID> accounts;
    std::vector<std::string> names;
    const auto data = GameData();
    for (int slot = 0; slot < data->Length(); ++slot) {
        const CreateFriendGameData::Slot& entry = data->Get(slot);
        // Empty slots are skipped in both lists, so names[i] belongs to accounts[i]. Slots A,
        // empty, C give two accounts and two names.
        if (!entry) continue;
        try {
            accounts.push_back(core::AccountID::CreateID(entry->GetAccountID()));
        } catch (const std::exception& error) {
            // A challenge without the friend the player chose is not the one asked for: none goes out.
            Log::Error(core::Format("A friend's account id does not read: {0}", error.what()));
            Push<ui::ErrorDialog>()->WithMessage(LT("dialogmessages.continuegame.failure"));
            return;
        }
        names.push_back(entry->GetScreenName());
    }
    StartRoutine(sendChallenge(std::move(accounts), std::move(names)));
}

// The lists are taken by value because the routine goes on after SendChallenge has returned.
Routine CreateFriendGame::sendChallenge(std::vector<core::AccountID> accounts, std::vector<std::string> names) {
    const commands::FailableCommandPtr attempt =
        std::make_shared<RequestFriendMatch>(std::move(accounts), std::move(names), 0, AILevel, Client) |
        commands::InterruptAfter(Timeout) | ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
    co_yield attempt;
    if (attempt->Status().Failed()) Push<ui::ErrorDialog>()->WithMessage(LT("dialogmessages.continuegame.failure"));
}

void CreateFriendGame::Back() {
    StartRoutine(back());
}

Routine CreateFriendGame::back() {
    Hide();
    // The friend list is shown only after this dialog has gone, so the two do not overlap.
    co_yield WaitUntilHidden();
    commands::CommandUtil::Execute(core::Finder::FindOrThrow<FriendListMenu>()->Show());
}

void CreateFriendGameSlot::Describe(Type<CreateFriendGameSlot>& type) {
    type.Base<data::ManagedDataObserver>()
        .Field("slotNumber", &CreateFriendGameSlot::slotNumber)
        .Field("nameLabel", &CreateFriendGameSlot::nameLabel)
        .Field("emptyNameText", &CreateFriendGameSlot::emptyNameText)
        .Field("removeButton", &CreateFriendGameSlot::removeButton)
        .Field("screenNameColor", &CreateFriendGameSlot::screenNameColor)
        .Field("emptyColor", &CreateFriendGameSlot::emptyColor);
}

void CreateFriendGameSlot::dirtyUpdate() {
    const auto& data = Model();
    // A slot number outside the model is drawn as an empty slot; without the test Get would throw.
    const CreateFriendGameData::Slot entry =
        slotNumber >= 0 && slotNumber < data->Length() ? data->Get(slotNumber) : std::nullopt;
    const std::string screenName = entry ? entry->GetScreenName() : "";
    if (nameLabel) {
        nameLabel->text = screenName.empty() ? LT(emptyNameText) : screenName;
        nameLabel->color = screenName.empty() ? emptyColor : screenNameColor;
    }
    // This depends on the entry and not on the name: a friend with an empty screen name shows the
    // empty text but can still be removed.
    if (removeButton) removeButton->SetActive(entry.has_value());
}

}  // namespace kvr::menus
