#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/updates/managed_data_component.h"
#include "data/updates/managed_data_provider.h"
#include "engine/controls/button.h"
#include "engine/maths/color.h"
#include "menus/friends/friend_list.h"

namespace kvr::menus {

/// The opponents of a friend game, a friend or none in each slot.
class CreateFriendGameData final : public data::ManagedDataComponent {
public:
    using Slot = std::optional<online::RosterEntry>;

    CreateFriendGameData() : slots(3) {}

    data::DataComponentPtr Clone() const override { return std::make_shared<CreateFriendGameData>(*this); }

    int Length() const { return static_cast<int>(slots.size()); }
    /// The index is checked.
    const Slot& Get(int index) const;
    /// An index out of range is logged and changes nothing.
    void Set(int index, Slot entry);
    bool AnySlotsOccupied() const;
    void Init(std::vector<Slot> values);

private:
    std::vector<Slot> slots;
};

/// Picks one friend for a slot of a friend game: the friend list without the friends who do not play this game and
/// those in other slots.
class FriendSelectMenu : public FriendListRenderer {
public:
    static void Describe(engine::Type<FriendSelectMenu>& type);

    /// Shows the picker's object and chooses whom it hides and highlights.
    void Init(const std::shared_ptr<CreateFriendGameData>& gameData, const CreateFriendGameData::Slot& current);
    engine::Routine Show() override;
    void SelectEntry(const online::RosterEntry& entry);
    const CreateFriendGameData::Slot& LastSelected() const { return lastSelected; }

private:
    CreateFriendGameData::Slot lastSelected;
};

/// Sets up a game against up to three friends, and challenges them.
class CreateFriendGame : public ui::DialogRenderer {
public:
    static constexpr float Timeout = 30;
    static constexpr int AILevel = 5;

    static void Describe(engine::Type<CreateFriendGame>& type);

    void OnStart() override;

    void Init(std::vector<CreateFriendGameData::Slot> setup);
    void Event_SelectFriend(int slot);
    void Event_RemoveFriend(int slot);
    void SendChallenge();
    void Back();

    std::shared_ptr<CreateFriendGameData> GameData();

    engine::Ref<engine::Button> createGameButton;
    engine::Ref<FriendSelectMenu> selectMenu;
    /// The client code sent with the challenge.
    std::string Client;

protected:
    void addDataToModel() override;

private:
    void updateSlot(int slot, CreateFriendGameData::Slot entry);
    void showCreateButton();
    engine::Routine sendChallenge(std::vector<core::AccountID> accounts, std::vector<std::string> names);
    engine::Routine back();

    std::shared_ptr<CreateFriendGameData> gameData;
};

/// Shows one slot of the friend game: the friend's screen name, or the empty text in grey.
class CreateFriendGameSlot final : public data::ManagedDataObserverOf<CreateFriendGameData> {
public:
    static void Describe(engine::Type<CreateFriendGameSlot>& type);

    int slotNumber = 0;
    engine::Ref<engine::RichLabel> nameLabel;
    /// A localization key.
    std::string emptyNameText;
    engine::Ref<engine::SceneObject> removeButton;
    engine::Color screenNameColor{1, 1, 1, 1};
    engine::Color emptyColor{0.5F, 0.5F, 0.5F, 1};

protected:
    void dirtyUpdate() override;
};

}  // namespace kvr::menus
