/*
 * Carries a turn timer from a server message to a ring on screen. A message becomes a command,
 * which finds the scene's controller, which passes the timer to the display interface beside it;
 * rings offer themselves to that display through RegisterTimer. A ring keeps its own start time
 * and works out its fill from the clock on each frame, so skipped frames do not slow it. Rings
 * inside dialogs also count how many dialogs want them and show their container only while that
 * count is above zero.
 */
#include "playmat/timers/turn_timers.h"

#include <algorithm>

#include "boardview/views/entity_view.h"
#include "core/services/finder.h"
#include "engine/base/exceptions.h"
#include "engine/time/time.h"

namespace kvr::playmat {

using namespace engine;

namespace {

// The share wins for waits above about 22.7 seconds: a wait of 60 gives a buffer of 39.6, while a
// wait of 20 gives 13.2 and is raised to 15. A wait of 15 or less therefore ends without the ring
// ever showing.
constexpr float MinimumBuffer = 15;
constexpr float BufferShare = 0.66F;

}  // namespace

void AnimateTimer::Describe(Type<AnimateTimer>& type) {
    type.Base<Component>()
        .Field("WaitTime", &AnimateTimer::WaitTime)
        .Field("timerImage", &AnimateTimer::timerImage)
        .Field("timerAnimator", &AnimateTimer::timerAnimator);
}

void AnimateTimer::OnCreate() {
    const Ref<boardview::EntityView> view =
        sceneObject().GetComponentInParent<boardview::EntityView>(Inactive::Include);
    // A ring outside an entity view has no pool to listen to and simply skips the despawn hook.
    if (!view) return;
    pooledView = view->GetComponent<ui::PoolableItem>();
    if (pooledView) pooledView->OnDespawn.Add(this, &AnimateTimer::despawned);
}

void AnimateTimer::OnDestroy() {
    // Undoes the subscription made in OnCreate, so the pooled view does not call a ring that is
    // gone.
    if (pooledView) pooledView->OnDespawn.Remove(this, &AnimateTimer::despawned);
    if (started) EndTimer(timerID);
}

// A view going back to its pool is not destroyed, so its timer has to be stopped here or it would
// still be running when the view is reused. Passing the held id makes the check in EndTimer
// succeed.
void AnimateTimer::despawned(Ref<ui::PoolableItem> /*item*/) {
    EndTimer(timerID);
}

void AnimateTimer::StartTimer(std::optional<core::TimerID> id, float waitSeconds, std::int64_t startMilliseconds) {
    startTime = startMilliseconds;
    timerID = std::move(id);
    started = true;
    WaitTime = waitSeconds;
    // A ring that the scene leaves disabled until its first timer is woken by it; after that an ended timer only
    // stops counting, as disabling it again would make each later start re-enable an on-demand ring and so drop the
    // dialogs that ask for it.
    if (!Enabled()) SetEnabled(true);
    ticking = true;
    buffer = std::max(MinimumBuffer, WaitTime * BufferShare);
    // The buffer is at least 15, so this hides whatever an earlier timer left showing; OnFrame
    // shows the ring again once the buffer has passed.
    setVisible(buffer <= 0);
    if (timerImage) timerImage->fillAmount = 0;
}

void AnimateTimer::EndTimer(const std::optional<core::TimerID>& id) {
    // A late end for a timer that has since been replaced is ignored, so it cannot stop the newer
    // one.
    if (id != timerID) return;
    ticking = false;
    WaitTime = 0;
    setVisible(false);
}

void AnimateTimer::OnFrame() {
    // Waits under one second are not counted down, and the zero left by EndTimer also stops here.
    if (!ticking || WaitTime < 1) return;
    // Milliseconds since the start are taken whole before they become seconds, so a late clock loses no precision.
    const std::int64_t passed = Time::UtcMilliseconds() - startTime;
    const float elapsed = std::min(static_cast<float>(static_cast<double>(passed) / 1000), WaitTime);
    if (elapsed >= WaitTime) {
        EndTimer(timerID);
        return;
    }
    // Until it shows, nothing moves: the frame that shows it, and the one that ends it, are asked for.
    if (elapsed < buffer) return Time::WakeIn(static_cast<float>((static_cast<double>(buffer) * 1000 - passed) / 1000));
    setVisible(true);
    // For a wait of 60 and a buffer of 39.6, 49.8 seconds elapsed gives 1 - 10.2 / 20.4, half a
    // ring. The divisor is above zero because the elapsed time has reached the buffer and is still
    // below the wait.
    if (timerImage) timerImage->fillAmount = 1 - std::min((elapsed - buffer) / (WaitTime - buffer), 1.0F);
}

void AnimateTimer::setVisible(bool visible) {
    if (timerAnimator) timerAnimator->SetBool("Visible", visible);
}

void OnDemandAnimateTimer::Describe(Type<OnDemandAnimateTimer>& type) {
    type.Base<AnimateTimer>().Field("timerContainer", &OnDemandAnimateTimer::timerContainer);
}

void OnDemandAnimateTimer::OnStart() {
    if (const Ref<ITimerInterface> display = core::Finder::TryFind<ITimerInterface>()) display->RegisterTimer(this);
}

void OnDemandAnimateTimer::OnEnable() {
    modalsNeedingTimer = 0;
    if (timerContainer) timerContainer->sceneObject().SetActive(false);
}

void OnDemandAnimateTimer::ToggleTimer(bool ask) {
    // Two dialogs asking bring the count to 2; when one closes it falls to 1 and the ring stays,
    // and the second brings it to 0 and hides it.
    modalsNeedingTimer = ask ? modalsNeedingTimer + 1 : std::max(modalsNeedingTimer - 1, 0);
    if (!timerContainer) return;
    const bool wanted = modalsNeedingTimer > 0;
    // Leaving when nothing changes keeps a second dialog's request from resetting the alpha of a
    // ring already in view.
    if (timerContainer->sceneObject().ActiveSelf() == wanted) return;
    timerContainer->alpha = 0;
    timerContainer->sceneObject().SetActive(wanted);
}

void TimerDemandDialogObserver::Describe(Type<TimerDemandDialogObserver>& type) {
    type.Base<data::DirtyBehaviour>();
}

void TimerDemandDialogObserver::dirtyUpdate() {
    // The search is repeated on each update until a ring is found. The demand flag stays untouched
    // until then, so an open dialog still asks once the ring exists.
    if (!timer) timer = sceneObject().GetComponentInParent<OnDemandAnimateTimer>(Inactive::Include);
    if (!timer) return;
    const bool demand = Model()->IsShowing() && !Model()->IsCollapsed();
    // Passes on changes only, so one dialog adds at most one to the ring's count however often its
    // model is updated.
    if (demand == demandingTimer) return;
    demandingTimer = demand;
    timer->ToggleTimer(demand);
}

void PlayerTimerController::Describe(Type<PlayerTimerController>& type) {
    type.Base<Component>();
}

const Ref<ITimerInterface>& PlayerTimerController::TimerInterface() {
    if (!timerInterface) timerInterface = GetComponent<ITimerInterface>();
    if (!timerInterface) throw InvalidOperationException("The player timer controller has no timer display beside it");
    return timerInterface;
}

// The ids are taken by value because a coroutine keeps its own copies of such parameters, which
// stay valid while it is suspended.
Routine PlayerTimerController::DisplayTimer(std::optional<core::TimerID> timerID,
                                            std::optional<core::AccountID> accountID, int waitSeconds,
                                            std::int64_t startMilliseconds) {
    co_yield TimerInterface()->DisplayTimer(std::move(timerID), std::move(accountID), waitSeconds, startMilliseconds);
}

void PlayerTimerController::HideTimer(const std::optional<core::TimerID>& timerID,
                                      const std::optional<core::AccountID>& accountID) {
    TimerInterface()->HideTimer(timerID, accountID);
}

commands::CommandPtr DisplayTimerCommand::FromMessage(std::shared_ptr<net::DisplayTimer> message) {
    return std::make_shared<DisplayTimerCommand>(std::move(message));
}

Routine DisplayTimerCommand::execute() {
    const Ref<PlayerTimerController> controller = core::Finder::FindOrThrow<PlayerTimerController>();
    // The countdown starts from this device's clock, read before the display routine runs, so time
    // spent in that routine already counts as elapsed.
    const std::int64_t now = Time::UtcMilliseconds();
    co_yield controller->DisplayTimer(message->TimerID, message->AccountID, message->WaitTime, now);
}

commands::CommandPtr HideTimerCommand::FromMessage(std::shared_ptr<net::HideTimer> message) {
    return std::make_shared<HideTimerCommand>(std::move(message));
}

Routine HideTimerCommand::execute() {
    core::Finder::FindOrThrow<PlayerTimerController>()->HideTimer(message->TimerID, message->AccountID);
    // Nothing is waited for, but the keyword is what makes this body a coroutine that can return a
    // Routine.
    co_return;
}

void AnimateBool::Describe(Type<AnimateBool>& type) {
    type.Base<Component>()
        .Operation("SetOn", &AnimateBool::SetOn)
        .Operation("SetOff", &AnimateBool::SetOff)
        .Operation("Toggle", &AnimateBool::Toggle);
}

void AnimateBool::SetOn(std::string name) {
    if (const Ref<Animator> animator = GetComponent<Animator>()) animator->SetBool(name, true);
}

void AnimateBool::SetOff(std::string name) {
    if (const Ref<Animator> animator = GetComponent<Animator>()) animator->SetBool(name, false);
}

void AnimateBool::Toggle(std::string name) {
    // The new value comes from the animator's current one and no copy is kept here, so changes
    // made to the bool elsewhere are respected.
    if (const Ref<Animator> animator = GetComponent<Animator>()) animator->SetBool(name, !animator->GetBool(name));
}

}  // namespace kvr::playmat
