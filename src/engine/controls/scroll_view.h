#pragma once

#include "engine/controls/scrollbar.h"
#include "engine/events/event_handlers.h"
#include "engine/scene/rect_transform.h"

namespace kvr::engine {

/// Moves its content within a viewport by dragging and by the wheel; a flick glides on.
class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };
    BOOST_DESCRIBE_NESTED_ENUM(MovementType, Unrestricted, Clamped)

    static void Describe(Type<ScrollView>& type);

    /// Its own rectangle, unless another is set.
    RectTransform& Viewport() const { return viewport ? *viewport : rectTransform(); }
    /// (0, 1) shows the content's upper left, and (1, 0) its lower right.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    /// Moves the content by a distance in the viewport's space, along the axes that scroll.
    void MoveBy(Vector2 distance);
    /// Moves the content just far enough to bring a part of it into view.
    void Reveal(const RectTransform& part);

    void OnEnable() override;
    void OnLateFrame() override;
    void OnInitializePotentialDrag(PointerEventData&) override { velocity = Vector2(0); }
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData&) override { dragging = false; }
    void OnScroll(PointerEventData& event) override;
    void OnDisable() override { dragging = false; }

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    /// Optional; they run left to right and bottom to top, as the normalized position does.
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    /// The distance of one notch of the wheel.
    float scrollSensitivity = 120;
    /// The share of its speed that a glide keeps after a second.
    float decelerationRate = 0.05F;
    Vector2 velocity{0};
    /// Raised late in the frame, with the normalized position.
    Event<Vector2> onValueChanged;

private:
    Rect inViewport(const RectTransform& rect) const;
    Rect contentRect() const { return inViewport(*content); }
    /// How far the content can move along each axis.
    Vector2 slack() const;
    void followHorizontalBar(float value) { SetNormalizedPosition({value, NormalizedPosition().y}); }
    void followVerticalBar(float value) { SetNormalizedPosition({NormalizedPosition().x, value}); }
    void showOnBar(const Ref<Scrollbar>& bar, int axis) const;

    bool dragging = false;
    Vector2 draggedThisFrame{0};
    std::optional<Vector2> reportedPosition;
};

}  // namespace kvr::engine
