/*
 * Fills a list of seats with leaders through toggles; the list belongs to the data controller, and
 * each subclass says whether it is the player's leaders or the rivals. Clicks, random picks and
 * restored choices all work by switching toggles, and the select and unselect handlers then write
 * the seats. The two handlers share selectingLeaderSlot, and a change made by one can run the
 * other in the middle of its work.
 */
#include "companion/setup/choose_avatars.h"

#include "commands/commands.h"
#include "companion/game/nectra_data_controller.h"
#include "core/localization/l.h"
#include "engine/random/random.h"

namespace kvr::companion {

using namespace engine;
using enum NectraLeaders;

void SwitchOnAtRandom(std::vector<Ref<Toggle>>& candidates) {
    if (candidates.empty()) return;
    const auto picked = candidates.begin() + Random::Range(0, static_cast<int>(candidates.size()));
    // Copied before the erase, because afterwards the iterator no longer points at this toggle.
    const Ref<Toggle> toggle = *picked;
    candidates.erase(picked);
    toggle->SetIsOn(true);
}

void NectraChooseAvatarPromptBehaviour::Describe(Type<NectraChooseAvatarPromptBehaviour>& type) {
    using B = NectraChooseAvatarPromptBehaviour;
    type.Base<NectraSetupBehaviour>()
        .Field("allowMultiSelectionReplacement", &B::allowMultiSelectionReplacement)
        .Field("leaderToggles", &B::leaderToggles)
        .Field("continueButton", &B::continueButton)
        .Operation("Event_SelectLeader", &B::Event_SelectLeader)
        .Operation("Event_Unselectleader", &B::Event_Unselectleader)
        .Operation("Event_PickRandom", &B::Event_PickRandom)
        .Operation("Event_Continue", &B::Event_Continue);
}

void NectraChooseAvatarPromptBehaviour::OnStart() {
    commands::CommandUtil::Execute(load());
}

// The command outlives a view that closes before its first frame has passed, and then leaves the seats as they are.
Routine NectraChooseAvatarPromptBehaviour::load() {
    co_yield NextFrame;
    if (!IsAlive()) co_return;
    restore();
    updateUI();
}

// Empties the seats but keeps their number, then refills them from the first free slot on. Gaps
// close up in doing so: in a fresh view, A, None, B comes back as A, B, None, since None is
// skipped and each choice takes the next seat.
void NectraChooseAvatarPromptBehaviour::restore() {
    // Switching each toggle on seats its leader again, so the earlier choices come back in their order.
    const Leaders earlier = std::exchange(selections(), Leaders(selections().size(), None));
    for (const NectraLeaders leader : earlier) {
        if (leader != None) toggleOf(leader).SetIsOn(true);
    }
}

void NectraChooseAvatarPromptBehaviour::Event_SelectLeader(NectraLeaders leader) {
    if (leader == None) return;
    Leaders& seats = selections();
    // With no seats at all, at() throws here, before the modulo below could divide by zero.
    if (const NectraLeaders seated = seats.at(selectingLeaderSlot); seated != None) {
        // The refused leader's toggle goes off again. The unselect that follows finds no seat with
        // that leader and changes nothing.
        if (seats.size() > 1 && !allowMultiSelectionReplacement) return toggleOf(leader).SetIsOn(false);
        // Switching this toggle off runs Event_Unselectleader, which empties the seat and points
        // selectingLeaderSlot back at it. The new leader therefore lands where the old one sat.
        toggleOf(seated).SetIsOn(false);
    }
    seats[selectingLeaderSlot] = leader;
    // With three seats, filling seat 2 leads back to seat 0.
    selectingLeaderSlot = (selectingLeaderSlot + 1) % seats.size();
    updateUI();
}

void NectraChooseAvatarPromptBehaviour::Event_Unselectleader(NectraLeaders leader) {
    Leaders& seats = selections();
    const auto seat = std::ranges::find(seats, leader);
    // None has to be ruled out, as the search would match any empty seat. A leader without a seat
    // is normal here, for instance after a refused choice.
    if (leader == None || seat == seats.end()) return;
    *seat = None;
    selectingLeaderSlot = seat - seats.begin();
    updateUI();
}

void NectraChooseAvatarPromptBehaviour::Event_PickRandom(int count) {
    std::vector<Ref<Toggle>> candidates = leaderToggles;
    // Works on a copy, so leaderToggles stays whole. Hidden toggles drop out, which keeps the
    // leaders barred from being rivals out of the draw, and those already on drop out so that none
    // is picked twice.
    std::erase_if(candidates, [](const Ref<Toggle>& toggle) {
        return !toggle->sceneObject().ActiveSelf() || !toggle->Interactable() || toggle->IsOn();
    });
    // Asked for four with two candidates left, it switches on two and stops.
    for (int picked = 0; picked < count && !candidates.empty(); ++picked) SwitchOnAtRandom(candidates);
    updateUI();
}

void NectraChooseAvatarPromptBehaviour::updateUI() {
    if (continueButton) continueButton->SetInteractable(std::ranges::count(selections(), None) == 0);
}

Leaders& NectraChooseLeaderPromptBehavior::selections() const {
    return data().leaders;
}

// A solo game goes on to its rivals; otherwise that step and the difficulty are passed over and
// the first player is drawn.
void NectraChooseLeaderPromptBehavior::Event_Continue() {
    isSolo() ? goTo<NectraChooseRivalsPrompt>() : goTo<NectraRandomFirstPlayerPrompt>();
}

void NectraChooseLeaderPromptBehavior::Event_GoBack() {
    // Mirrors the ways in: a solo game comes here straight from the landing, any other by way of
    // the first-player question.
    isSolo() ? goToLanding() : goTo<NectraFirstPlayerPrompt>();
}

void NectraChooseRivalsPromptBehavior::Describe(Type<NectraChooseRivalsPromptBehavior>& type) {
    type.Base<NectraChooseAvatarPromptBehaviour>().Field("rivalNameFields",
                                                         &NectraChooseRivalsPromptBehavior::rivalNameFields);
}

Leaders& NectraChooseRivalsPromptBehavior::selections() const {
    return data().rivals;
}

void NectraChooseRivalsPromptBehavior::restore() {
    NectraChooseAvatarPromptBehaviour::restore();
    // Showing every toggle first makes the result depend on the barred list alone, whatever was
    // hidden before.
    for (const Ref<Toggle>& toggle : leaderToggles) toggle->sceneObject().SetActive(true);
    Leaders barred = data().leaders;
    std::ranges::copy(data().neverRivals, std::back_inserter(barred));
    for (const NectraLeaders leader : barred) {
        if (leader == None) continue;
        // Switched off, the toggle empties the seat that held its leader and makes it the next to fill.
        toggleOf(leader).SetIsOn(false);
        toggleOf(leader).sceneObject().SetActive(false);
    }
}

void NectraChooseRivalsPromptBehavior::updateUI() {
    for (std::size_t seat = 0; seat < rivalNameFields.size(); ++seat) {
        if (!rivalNameFields[seat]) continue;
        // There may be more name fields than seats. With three fields and two seats, the third
        // shows the same text as an unfilled seat.
        const NectraLeaders rival = seat < selections().size() ? selections()[seat] : None;
        rivalNameFields[seat]->text = rival == None ? core::L::LT("nectra.setup.emptyRival") : LocalizedNameOf(rival);
    }
    NectraChooseAvatarPromptBehaviour::updateUI();
}

}  // namespace kvr::companion
