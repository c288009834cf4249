#pragma once

#include "engine/controls/selectable.h"

namespace kvr::engine {

/// The way in which a value grows along its track.
BOOST_DEFINE_ENUM_CLASS(TrackDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

/// What a slider and a scroll bar share: a handle that the pointer and the direction keys move along its parent.
/// A share of that track runs from 0 to 1 in the control's direction.
class TrackControl : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    static void Describe(Type<TrackControl>& type);

    /// 0 for x and 1 for y.
    int TrackAxis() const;
    /// Whether the value grows leftwards or downwards.
    bool IsReversed() const;

    void OnEnable() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override { event.useDragThreshold = false; }
    void OnDrag(PointerEventData& event) override;
    /// Along the track it changes the value. An input module looks for a neighbour first, so `navigation` should
    /// search across the track only.
    void OnMove(AxisEventData& event) override;

    TrackDirection direction = TrackDirection::LeftToRight;
    Ref<RectTransform> handle;
    Event<float> onValueChanged;

protected:
    /// The share of the track under the handle's middle.
    virtual float handleCenter() const = 0;
    virtual void moveHandleTo(float center) = 0;
    /// `sign` is 1 or -1.
    virtual void step(float sign) = 0;
    virtual void showValue() const = 0;

    /// Anchors a part between two shares of its parent.
    void span(const Ref<RectTransform>& part, float from, float to) const;

private:
    std::optional<float> shareUnder(const PointerEventData& event) const;

    /// Keeps a grabbed handle from jumping to centre itself on the pointer.
    float grabOffset = 0;
};

}  // namespace kvr::engine
