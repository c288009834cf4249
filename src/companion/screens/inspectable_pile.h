#pragma once

#include "engine/events/event_handlers.h"
#include "engine/picking/collider.h"

namespace kvr::companion {

class OrdaneDeck;

BOOST_DEFINE_ENUM_CLASS(PileType, Deck, Discard)

/// Opens the inspection of a pile when it is tapped, as a collider or as a piece of the interface.
class NectraInspectablePile : public engine::Component,
                              public engine::IColliderPointerHandler,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler {
public:
    static void Describe(engine::Type<NectraInspectablePile>& type);

    void Event_Inspect();

    void OnFrame() override;
    /// The interface's events reach no pile, so a finger that slides onto one is heard through the collider.
    void OnColliderEnter() override { press(); }
    void OnColliderDown() override { press(); }
    void OnColliderUp() override { release(); }
    void OnColliderExit() override { clickReady = false; }
    void OnPointerDown(engine::PointerEventData&) override { press(); }
    void OnPointerEnter(engine::PointerEventData&) override { press(); }
    void OnPointerUp(engine::PointerEventData&) override { release(); }
    void OnPointerExit(engine::PointerEventData&) override { clickReady = false; }

    bool acceptClicks = true;
    PileType pileType = PileType::Deck;

protected:
    virtual void prepareClick() {}
    virtual void submitClick() { Event_Inspect(); }

    /// A press began on the pile, and may become a tap.
    bool clickReady = false;

private:
    void press();
    void release();
};

/// The deck's pile: holding it asks for the reshuffle control, and then opens no inspection.
class NectraReshuffleAndInspectablePile : public NectraInspectablePile {
public:
    static void Describe(engine::Type<NectraReshuffleAndInspectablePile>& type);

    void OnFrame() override;

    float holdThreshold = 0.5F;

protected:
    void prepareClick() override;
    void submitClick() override;

private:
    void setHolding(bool holding);

    float tapTime = 0;
    bool holdingTap = false;
};

/// Shows the reshuffle control while someone asks for it and the players have seen the deck's top cards.
/// It stands beside the `OrdaneDeck`.
class NectraManualReshuffle : public engine::Component {
public:
    static void Describe(engine::Type<NectraManualReshuffle>& type);

    void RequireShowReshuffle(bool require);
    void Event_ManualReshuffle();

    void OnStart() override;
    void OnFrame() override;

private:
    engine::Ref<engine::SceneObject> reshuffleControl;
    engine::Ref<OrdaneDeck> deck;
    int showReshuffle = 0;
};

}  // namespace kvr::companion
