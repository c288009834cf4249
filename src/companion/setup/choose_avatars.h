#pragma once

#include "companion/game/leaders.h"
#include "companion/setup/setup_prompts.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/button.h"
#include "engine/controls/toggle.h"

namespace kvr::companion {

/// Fills seats with leaders, through one toggle for each leader.
class NectraChooseAvatarPromptBehaviour : public NectraSetupBehaviour {
public:
    static void Describe(engine::Type<NectraChooseAvatarPromptBehaviour>& type);

    /// With all of several seats taken, the choice is refused unless `allowMultiSelectionReplacement` is set.
    void Event_SelectLeader(NectraLeaders leader);
    void Event_Unselectleader(NectraLeaders leader);
    /// Switches on that many of the toggles that are off.
    void Event_PickRandom(int count);
    virtual void Event_Continue() = 0;

    void OnStart() override;

protected:
    /// The data controller's own list of the seats to fill.
    virtual Leaders& selections() const = 0;
    /// Seats the earlier choices again, through their toggles.
    virtual void restore();
    virtual void updateUI();
    engine::Toggle& toggleOf(NectraLeaders leader) const { return *EntryOf(leader, leaderToggles); }

    std::vector<engine::Ref<engine::Toggle>> leaderToggles;

private:
    /// Restores the seats a frame after the view starts.
    engine::Routine load();

    bool allowMultiSelectionReplacement = false;
    engine::Ref<engine::Button> continueButton;
    /// The seat that the next choice fills.
    std::size_t selectingLeaderSlot = 0;
};

class NectraChooseLeaderPromptBehavior : public NectraChooseAvatarPromptBehaviour {
public:
    void Event_Continue() override;
    void Event_GoBack() override;

protected:
    Leaders& selections() const override;
};

class NectraChooseRivalsPromptBehavior : public NectraChooseAvatarPromptBehaviour {
public:
    static void Describe(engine::Type<NectraChooseRivalsPromptBehavior>& type);

    void Event_Continue() override { goTo<NectraDifficultyPrompt>(); }
    void Event_GoBack() override { goTo<NectraChooseLeaderPrompt>(); }

protected:
    Leaders& selections() const override;
    /// Then hides the player's leaders and those that are never rivals, and empties the seats that held them.
    void restore() override;
    void updateUI() override;

private:
    std::vector<engine::Ref<engine::TextGraphic>> rivalNameFields;
};

/// Switches on one toggle, drawn uniformly from the list, and takes it off the list.
void SwitchOnAtRandom(std::vector<engine::Ref<engine::Toggle>>& candidates);

}  // namespace kvr::companion
