/*
 * Turns a tap on a pile into an inspection of its cards, and a long hold on the deck into a
 * request for the reshuffle control. A press arms `clickReady`, a release uses it up and leaving
 * the pile drops it, whether the events come from the collider or the interface. The holding pile
 * times the press in `OnFrame` and passes its request to `NectraManualReshuffle`, which counts
 * requests and asks the deck whether the control may show.
 */
#include "companion/screens/inspectable_pile.h"

#include "companion/deck/ordane_deck.h"
#include "companion/screens/nectra_screen_controller.h"
#include "core/services/finder.h"
#include "engine/canvas/canvas.h"
#include "engine/drawing/camera.h"
#include "engine/input/input.h"
#include "engine/input/touch_tracker.h"
#include "engine/time/time.h"

namespace kvr::companion {

using namespace engine;
namespace Finder = core::Finder;

void NectraInspectablePile::Describe(Type<NectraInspectablePile>& type) {
    type.Base<Component>()
        .Field("acceptClicks", &NectraInspectablePile::acceptClicks)
        .Field("pileType", &NectraInspectablePile::pileType)
        .Operation("Event_Inspect", &NectraInspectablePile::Event_Inspect);
}

void NectraInspectablePile::Event_Inspect() {
    const auto deck = Finder::FindOrThrow<OrdaneDeck>();
    const auto screen = Finder::FindOrThrow<NectraScreenController>();
    // The discard pile is shown in its order and can't be reshuffled from the view. The functions
    // hold the deck and not its cards, so the pile is fetched when the prompt asks.
    if (pileType == PileType::Discard) return screen->InspectPile([deck] { return deck->Discard(); }, true, false);
    screen->InspectPile([deck] { return deck->Deck(); }, false, deck->CanManualReshuffle());
}

void NectraInspectablePile::OnFrame() {
    // A finger that slid onto the pile came down elsewhere, and its lift is sent there: it is a release here all the
    // same, since leaving the pile would have disarmed it.
    const auto touches = Input::Touches();
    if (clickReady && !touches.empty() && HasLifted(touches.front().phase)) release();
}

void NectraInspectablePile::press() {
    // Entering the pile leads here too, so a mouse that merely hovers has to be turned away: its
    // button must have gone down in this frame. For touch, a finger on the screen is enough.
    const bool pressing = Input::MouseWentDown(0) || !Input::Touches().empty();
    if (!acceptClicks || !pressing || !Finder::FindOrThrow<ScreenController>()->IsWorldSpaceInteractable()) return;
    prepareClick();
    clickReady = true;
}

void NectraInspectablePile::release() {
    // One press submits once, even if its release is noticed both by an event and in `OnFrame`.
    if (std::exchange(clickReady, false) && acceptClicks) submitClick();
}

void NectraReshuffleAndInspectablePile::Describe(Type<NectraReshuffleAndInspectablePile>& type) {
    type.Base<NectraInspectablePile>().Field("holdThreshold", &NectraReshuffleAndInspectablePile::holdThreshold);
}

void NectraReshuffleAndInspectablePile::OnFrame() {
    // Must come first: it may find a lift and clear `clickReady`, which the lines below then read.
    NectraInspectablePile::OnFrame();
    const bool held = Time::Now() - tapTime >= holdThreshold;
    // With a threshold of 0.5, a press at 10.0 seen at 10.2 asks for a wake at 10.5, when the hold
    // begins.
    if (clickReady && !holdingTap && !held) Time::WakeAt(tapTime + holdThreshold);
    setHolding(clickReady && (holdingTap || held));
}

void NectraReshuffleAndInspectablePile::prepareClick() {
    tapTime = Time::Now();
}

void NectraReshuffleAndInspectablePile::submitClick() {
    // Letting go after a hold only withdraws the request and opens no inspection.
    if (holdingTap) return setHolding(false);
    Event_Inspect();
}

void NectraReshuffleAndInspectablePile::setHolding(bool holding) {
    // Called on every frame, so only a change is passed on. Otherwise a single hold would keep
    // raising the count.
    if (std::exchange(holdingTap, holding) == holding) return;
    if (const auto reshuffle = Finder::TryFind<NectraManualReshuffle>()) reshuffle->RequireShowReshuffle(holding);
}

void NectraManualReshuffle::Describe(Type<NectraManualReshuffle>& type) {
    type.Base<Component>()
        .Field("reshuffleControl", &NectraManualReshuffle::reshuffleControl)
        .Operation("RequireShowReshuffle", &NectraManualReshuffle::RequireShowReshuffle)
        .Operation("Event_ManualReshuffle", &NectraManualReshuffle::Event_ManualReshuffle);
}

void NectraManualReshuffle::OnStart() {
    const auto canvas = reshuffleControl->GetComponentInParent<Canvas>(Inactive::Include);
    if (canvas && canvas->renderMode == RenderMode::WorldSpace && !canvas->worldCamera)
        canvas->worldCamera = Camera::Main();
    deck = GetComponent<OrdaneDeck>();
}

void NectraManualReshuffle::OnFrame() {
    if (deck->CanManualReshuffle()) return;
    // Requests are dropped along with the control, so it doesn't return by itself once the deck
    // allows a reshuffle again.
    showReshuffle = 0;
    reshuffleControl->SetActive(false);
}

void NectraManualReshuffle::RequireShowReshuffle(bool require) {
    // `OnFrame` may have zeroed the count while a hold went on. The withdrawal that follows would
    // make it -1, and the next request would then reach only 0 and show nothing.
    showReshuffle = std::max(0, showReshuffle + (require ? 1 : -1));
    reshuffleControl->SetActive(showReshuffle > 0 && deck->CanManualReshuffle());
}

void NectraManualReshuffle::Event_ManualReshuffle() {
    reshuffleControl->SetActive(false);
    deck->ManualReshuffle();
}

}  // namespace kvr::companion
