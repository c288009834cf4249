/*
 * Shows the active challenges in a dialog, counts their new progress up and swaps completed
 * challenges for new ones. ShowAndUpdateChallengeDialog drives it: it opens the dialog with
 * closing disabled, then alternates CountUpChallenges and ShowNewChallenges until nothing is left
 * to count, and finally enables closing and waits for it. The animation rests on the gap between a
 * challenge's last checked progress, which the slots show first, and its actual progress. Since
 * objects can vanish while a routine is suspended, references are tested again after many of the
 * yields.
 */
#include "menus/progress/challenge_dialog.h"

#include <algorithm>

#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"
#include "engine/time/time.h"
#include "menus/progress/challenge_achievements.h"
#include "menus/progress/challenge_analytics.h"
#include "menus/progress/challenges.h"
#include "net/analytics/analytics_singleton.h"
#include "playmat/hud/hud_renderers.h"
#include "playmat/pointer/click_and_drag.h"

namespace kvr::menus {

using engine::Routine;

namespace {

constexpr float secondsBeforeCountUp = 1;

bool listed(const std::vector<ChallengeDefinitionPtr>& list, const ChallengeDefinitionPtr& challenge) {
    return std::ranges::find(list, challenge) != list.end();
}

}  // namespace

// Progress is capped at Required, so a challenge with 3 checked, 5 reached and 3 required has
// nothing left to count. An empty list gives false, which ends the dialog's loop.
bool HasProgressToCountUp(const std::vector<ChallengeDefinitionPtr>& challenges) {
    return std::ranges::any_of(challenges, [](const ChallengeDefinitionPtr& challenge) {
        return challenge->LastCheckedProgress() < std::min(challenge->Progress(), challenge->Required);
    });
}

void ChallengeRenderer::Describe(engine::Type<ChallengeRenderer>& type) {
    type.Base<boardview::ZindleView>()
        .Named("wux.src.challenges.ChallengeRenderer")
        .Field("OutroTrigger", &ChallengeRenderer::OutroTrigger)
        .Field("IntroTrigger", &ChallengeRenderer::IntroTrigger)
        .Field("ChallengeProgressProperty", &ChallengeRenderer::ChallengeProgressProperty)
        .Field("nameRenderer", &ChallengeRenderer::nameRenderer)
        .Field("progressRenderer", &ChallengeRenderer::progressRenderer)
        .Field("iconRenderer", &ChallengeRenderer::iconRenderer)
        .Field("CountUpTick", &ChallengeRenderer::CountUpTick);
}

// Shows the last checked progress, not the current one, so that CountUp has a starting point to
// animate from. A missing sprite is logged and the previous icon stays.
void ChallengeRenderer::Render(ChallengeDefinitionPtr definition) {
    challengeDefinition = std::move(definition);
    if (nameRenderer) nameRenderer->SetText(challengeDefinition->Name());
    const std::string icon = challengeDefinition->Icon();
    if (const auto sprite = engine::Resources::Load<engine::Sprite>(icon)) {
        if (iconRenderer) iconRenderer->sprite = sprite;
    } else {
        engine::Log::Error("Couldnt find Sprite for " + icon);
    }
    showProgress(challengeDefinition->LastCheckedProgress());
}

void ChallengeRenderer::showProgress(std::int32_t counted) {
    if (!progressRenderer || !challengeDefinition) return;
    const std::int32_t required = challengeDefinition->Required;
    // Progress past the goal is capped for display: 5 of 3 reads "3/3".
    progressRenderer->SetText(core::Format("{0}/{1}", std::min(counted, required), required));
}

// Steps the shown number from the last checked progress to the capped current one, a trigger and a
// tick each. With 1 checked, 4 reached and 3 required it shows "2/3", then "3/3". It does not mark
// the progress as checked; CountUpChallenges does that afterwards.
Routine ChallengeRenderer::CountUp() {
    while (!(Animator() && Animator()->IsInitialized() && challengeDefinition)) co_yield engine::NextFrame;
    // A copy keeps the definition alive through the waits, even if Render gives this slot another
    // one.
    const ChallengeDefinitionPtr challenge = challengeDefinition;
    std::int32_t counter = challenge->LastCheckedProgress();
    // Progress is read again on each pass, so what is gained during the animation is counted too.
    while (counter < std::min(challenge->Progress(), challenge->Required)) {
        PlayTrigger(ChallengeProgressProperty);
        co_yield engine::WaitForRealSeconds{CountUpTick};
        ++counter;
        showProgress(counter);
    }
    // Clears a trigger that the animator has not consumed yet, which could otherwise play after
    // the counting is over.
    if (Animator()) Animator()->ResetTrigger(ChallengeProgressProperty);
}

Routine ChallengeRenderer::TransitionIn(ChallengeDefinitionPtr definition) {
    Render(std::move(definition));
    PlayTrigger(IntroTrigger);
    // The transition ends only once Unblock is signalled, which keeps ShowNewChallenges from
    // moving on to the next slot early.
    co_yield WaitForSignal(Unblock);
}

Routine ChallengeRenderer::TransitionOut() {
    PlayTrigger(OutroTrigger);
    co_yield WaitForSignal(Unblock);
}

void GameChallengeDialogRenderer::Describe(engine::Type<GameChallengeDialogRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Named("wux.src.challenges.GameChallengeDialogRenderer")
        .Field("congratulations", &GameChallengeDialogRenderer::congratulations)
        .Field("levelUpBar", &GameChallengeDialogRenderer::levelUpBar)
        .Field("ChallengeRenderers", &GameChallengeDialogRenderer::ChallengeRenderers)
        .Field("doneButtons", &GameChallengeDialogRenderer::doneButtons)
        .Field("Closable", &GameChallengeDialogRenderer::Closable)
        .Field("dialogClosed", &GameChallengeDialogRenderer::dialogClosed)
        .Operation("Close", &GameChallengeDialogRenderer::Close)
        .Operation("GoBack", &GameChallengeDialogRenderer::GoBack);
}

void GameChallengeDialogRenderer::addDataToModel() {
    GetViewModel()->Composition()->Add(std::make_shared<playmat::EndOfGameViewModel>());
}

// Relies on addDataToModel having put the model into the composition.
std::shared_ptr<playmat::EndOfGameViewModel> GameChallengeDialogRenderer::EndOfGame() {
    return GetViewModel()->GetOne<playmat::EndOfGameViewModel>();
}

// Gives null for a challenge that no slot shows, as when there are more challenges than slots;
// callers then skip the animation.
engine::Ref<ChallengeRenderer> GameChallengeDialogRenderer::SlotOf(const ChallengeDefinitionPtr& challenge) const {
    for (const engine::Ref<ChallengeRenderer>& slot : ChallengeRenderers) {
        if (slot && slot->Challenge() == challenge) return slot;
    }
    return nullptr;
}

Routine GameChallengeDialogRenderer::Show() {
    co_yield DialogRenderer::Show();
    // Opening the dialog counts as seeing the completions, so the markers lit by
    // ChallengeCompletedSubscriber go out.
    for (const auto& subscriber : engine::Scenes::FindComponents<ChallengeCompletedSubscriber>()) subscriber->Clear();
    const std::vector<ChallengeDefinitionPtr> active = core::Finder::FindOrThrow<Challenges>()->ActiveChallenges();
    if (congratulations) congratulations->SetActive(active.empty());
    // Slots are filled in list order and spare ones hidden: with three slots and two challenges,
    // the third is switched off. Challenges beyond the last slot are not shown.
    for (std::size_t slot = 0; slot < ChallengeRenderers.size(); ++slot) {
        const engine::Ref<ChallengeRenderer>& renderer = ChallengeRenderers[slot];
        if (!renderer) continue;
        renderer->sceneObject().SetActive(slot < active.size());
        if (slot < active.size()) renderer->Render(active[slot]);
    }
}

// The list is taken by value because the routine walks it across suspensions, during which a
// caller's list could change or go away.
Routine GameChallengeDialogRenderer::CountUpChallenges(std::vector<ChallengeDefinitionPtr> activeChallenges) {
    const auto tracker = core::Finder::FindOrThrow<Challenges>();
    for (const ChallengeDefinitionPtr& challenge : activeChallenges) {
        const engine::Ref<ChallengeRenderer> slot = SlotOf(challenge);
        if (slot) co_yield slot->CountUp();
        if (!tracker) co_return;
        // Must be read before MarkProgressAsChecked changes it. Comparing before and after makes
        // the rewards below run only when this check completes the challenge, not again for one
        // already shown as complete.
        const bool shownBefore = challenge->LastCheckedProgressCompleted();
        challenge->MarkProgressAsChecked();
        const bool completedNow = !shownBefore && challenge->LastCheckedProgressCompleted();
        // The check, and a level that it reaches with its tray and records, are kept together before the bar moves.
        if (completedNow && levelUpBar) levelUpBar->CommitLevelUp();
        // Saved for each challenge in turn, so leaving the dialog halfway does not lose the checks
        // already made.
        tracker->SaveProgress();
        if (!completedNow) continue;
        net::AnalyticsSingleton::getManager().logAnalyticsMessage(
            std::make_shared<AnalyticsChallengeComplete>(*challenge, ""));
        ChallengeAchievements::UnlockAchievement(*challenge);
        if (slot) slot->Completed();
        if (levelUpBar) co_yield levelUpBar->ChallengeCompleted();
    }
}

// Pairs completed challenges with newcomers in order. From A, B, C to A, D, C with B completed,
// only D is fresh: B's slot plays its outro and then brings in D. Challenges not yet completed
// keep their slots.
Routine GameChallengeDialogRenderer::ShowNewChallenges(std::vector<ChallengeDefinitionPtr> previousChallengeList,
                                                       std::vector<ChallengeDefinitionPtr> currentChallengeList) {
    std::vector<ChallengeDefinitionPtr> fresh;
    for (const ChallengeDefinitionPtr& challenge : currentChallengeList) {
        if (!listed(previousChallengeList, challenge)) fresh.push_back(challenge);
    }
    for (const ChallengeDefinitionPtr& challenge : previousChallengeList) {
        if (!challenge->LastCheckedProgressCompleted()) continue;
        // The slot that shows it, since an earlier swap may have moved the list's order away from the slots'.
        const engine::Ref<ChallengeRenderer> slot = SlotOf(challenge);
        if (!slot) continue;
        co_yield slot->TransitionOut();
        // With no newcomer left, the slot stays as its outro left it.
        if (fresh.empty() || !slot) continue;
        // Copied before the erase, which would invalidate a reference to the front element.
        const ChallengeDefinitionPtr next = fresh.front();
        fresh.erase(fresh.begin());
        co_yield slot->TransitionIn(next);
    }
}

void GameChallengeDialogRenderer::DoneButtonActive(bool active) {
    Closable = active;
    if (doneButtons) doneButtons->SetActive(active);
}

// Does nothing while Closable is false, so the count-up cannot be cut short from here. Time is set
// back to normal scale before hiding.
void GameChallengeDialogRenderer::Close() {
    if (!Closable) return;
    engine::Time::SetScale(1);
    Hide();
    StartRoutine(closing());
}

// Selections are enabled again only when the animator's object is no longer active, not as soon as
// hiding begins.
Routine GameChallengeDialogRenderer::closing() {
    while (animator && animator->sceneObject().ActiveInHierarchy()) co_yield engine::NextFrame;
    if (const auto pointer = core::Finder::TryFind<playmat::WuxClickAndDrag>()) pointer->SetDisableSelections(false);
}

void GameChallengeDialogRenderer::GoBack() {
    if (!Closable) return;
    DialogRenderer::GoBack();
    // Ends the wait in ShowAndUpdateChallengeDialog, which subscribes to this event.
    dialogClosed.Raise();
}

Routine ShowAndUpdateChallengeDialog::execute() {
    const auto tracker = core::Finder::FindOrThrow<Challenges>();
    std::vector<ChallengeDefinitionPtr> shown = tracker->ActiveChallenges();
    const auto dialog = core::Finder::FindOrThrow<GameChallengeDialogRenderer>();
    // Close and GoBack both test the flag set here, so the dialog stays open until the counting is
    // done.
    dialog->DoneButtonActive(false);
    dialog->EndOfGame()->SetIsEndOfGame(EndOfGame);
    const engine::Ref<ui::DialogRenderer> top = ui::DialogRenderer::Top();
    // With no dialog on top, or at the end of a game, this one is shown directly and awaited.
    // Otherwise the top dialog leads to it, and since that call is not awaited, one frame is given
    // before the counting starts.
    if (!top || EndOfGame) {
        co_yield dialog->Show();
    } else {
        top->Goto(dialog, false);
        co_yield engine::NextFrame;
    }
    // Repeats because a challenge that has just been swapped in may bring uncounted progress of
    // its own.
    while (dialog && tracker && HasProgressToCountUp(shown)) {
        co_yield engine::WaitForRealSeconds{secondsBeforeCountUp};
        co_yield dialog->CountUpChallenges(shown);
        if (!dialog || !tracker) co_return;
        // Read after the counting, so that challenges which took the place of completed ones are
        // included; shown still holds the list from before.
        std::vector<ChallengeDefinitionPtr> current = tracker->ActiveChallenges();
        co_yield dialog->ShowNewChallenges(shown, current);
        shown = std::move(current);
    }
    if (!dialog || !tracker) co_return;
    dialog->DoneButtonActive(true);
    // The subscription must stay in scope until the wait ends, as its callback captures this
    // command. There is no yield between enabling the button and subscribing, so no close can slip
    // in between.
    const engine::Subscription listening = dialog->dialogClosed.Subscribe([this] { DialogClosed(); });
    // Progress is stored before the server sync is tried, so keeping it does not depend on the
    // sync.
    tracker->SaveProgress();
    tracker->TryToSyncProgressWithServer();
    while (!dialogClosed && dialog) co_yield engine::NextFrame;
}

void ChallengeCompletedSubscriber::Describe(engine::Type<ChallengeCompletedSubscriber>& type) {
    type.Base<Component>()
        .Named("wux.src.challenges.ChallengeCompletedSubscriber")
        .Field("target", &ChallengeCompletedSubscriber::target)
        .Operation("Clear", &ChallengeCompletedSubscriber::Clear);
}

// Without OfflineChallenges nothing is subscribed and the target simply stays hidden. The closing
// Clear makes it start hidden whatever state the scene gave it.
void ChallengeCompletedSubscriber::OnStart() {
    challenges = core::Finder::TryFind<OfflineChallenges>();
    if (challenges) challenges->ChallengeCompleted().Add(this, &ChallengeCompletedSubscriber::ChallengeCompleted);
    Clear();
}

// The target stays lit until Clear runs, which the challenge dialog calls when it is shown.
void ChallengeCompletedSubscriber::ChallengeCompleted() {
    if (target) target->SetActive(true);
}

void ChallengeCompletedSubscriber::Clear() {
    if (target) target->SetActive(false);
}

}  // namespace kvr::menus
