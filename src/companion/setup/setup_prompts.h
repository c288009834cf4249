#pragma once

#include "companion/shell/companion_prompt.h"
#include "ui/prompts/prompt_behaviour.h"

// The steps of the set-up. Each writes its answer into the data controller at once, and shows the next.
//
//   solo:    leader > rivals > difficulty > Tessmarks > first player > begin
//   others:  first player > (leader > random first player >) Ordane set-up > begin
namespace kvr::companion {

class NectraDataController;

class NectraSetupPrompt : public YieldingPrompt, public INectraSetupPrompt {
public:
    const int HumanPlayers;

protected:
    NectraSetupPrompt(int humanPlayers, const ui::Flavors& own, const ui::Flavors& extra);
};

class NectraChooseLeaderPrompt : public NectraSetupPrompt {
public:
    explicit NectraChooseLeaderPrompt(int humanPlayers, const ui::Flavors& extra = {})
        : NectraSetupPrompt(humanPlayers, {PlaydenPromptFlavors::ChooseLeader}, extra) {}

    bool YieldsTo(const ui::IPrompt& other) const override;
};

class NectraChooseRivalsPrompt : public NectraSetupPrompt {
public:
    explicit NectraChooseRivalsPrompt(int humanPlayers, const ui::Flavors& extra = {})
        : NectraSetupPrompt(humanPlayers, {PlaydenPromptFlavors::ChooseRivals}, extra) {}
};

class NectraDifficultyPrompt : public NectraSetupPrompt {
public:
    explicit NectraDifficultyPrompt(int humanPlayers, const ui::Flavors& extra = {})
        : NectraSetupPrompt(humanPlayers, {PlaydenPromptFlavors::Difficulty}, extra) {}
};

class NectraTessmarksPrompt : public NectraSetupPrompt {
public:
    explicit NectraTessmarksPrompt(int humanPlayers, const ui::Flavors& extra = {})
        : NectraSetupPrompt(humanPlayers, {PlaydenPromptFlavors::TessMarks}, extra) {}
};

class NectraFirstPlayerPrompt : public NectraSetupPrompt {
public:
    explicit NectraFirstPlayerPrompt(int humanPlayers, const ui::Flavors& extra = {})
        : NectraSetupPrompt(humanPlayers, {PlaydenPromptFlavors::FirstPlayer}, extra) {}
};

class NectraRandomFirstPlayerPrompt : public NectraSetupPrompt {
public:
    explicit NectraRandomFirstPlayerPrompt(int humanPlayers, const ui::Flavors& extra = {})
        : NectraSetupPrompt(humanPlayers, {PlaydenPromptFlavors::Randomize, PlaydenPromptFlavors::FirstPlayer}, extra) {
    }
};

class NectraOrdaneSetupPrompt : public NectraSetupPrompt {
public:
    NectraOrdaneSetupPrompt(int humanPlayers, bool backToStart, const ui::Flavors& extra = {})
        : NectraSetupPrompt(humanPlayers, {PlaydenPromptFlavors::OrdaneSetup}, extra), BackToStart(backToStart) {}

    /// Going back leads to the first-player step, not to the random draw.
    const bool BackToStart;
};

/// What the views of all steps share.
class NectraSetupBehaviour : public ui::PromptBehaviourOf<NectraSetupPrompt> {
public:
    static void Describe(engine::Type<NectraSetupBehaviour>& type);

    virtual void Event_GoBack() = 0;

protected:
    static NectraDataController& data();
    bool isSolo() const { return Prompt().HumanPlayers == 1; }

    template <class Step, class... Args>
    void goTo(Args... args) const {
        replaceWith(std::make_shared<Step>(Prompt().HumanPlayers, args...));
    }
    void goToLanding() const;
    void beginGame() const;

private:
    void replaceWith(ui::PromptPtr next) const;
};

}  // namespace kvr::companion
