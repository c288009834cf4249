#pragma once

#include <array>

#include "engine/maths/rect.h"
#include "engine/scene/transform.h"

namespace kvr::engine {

/// The transform of a piece of user interface: a rectangle tied to its parent's by two anchors.
/// Anchors and pivot are fractions, with (0, 0) at the lower left.
class RectTransform final : public Transform {
public:
    static void Describe(Type<RectTransform>& type);

    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 value) { set(anchorMin, value); }
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 value) { set(anchorMax, value); }
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 value) { set(pivot, value); }
    /// The pivot's distance from its place between the anchors.
    Vector2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vector2 value) { set(anchoredPosition, value); }
    /// The size beyond the space between the anchors.
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value) { set(sizeDelta, value); }

    /// A corner's distance from its anchor. Setting one leaves the other corner where it is.
    Vector2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    void SetOffsetMin(Vector2 offset) { setOffsets(offset, OffsetMax()); }
    Vector2 OffsetMax() const { return OffsetMin() + sizeDelta; }
    void SetOffsetMax(Vector2 offset) { setOffsets(OffsetMin(), offset); }

    /// Sets anchors, size and place in one write, so that the children and the handlers of a change of size see only
    /// the outcome, as layout places a rectangle.
    void SetPlacement(Vector2 newAnchorMin, Vector2 newAnchorMax, Vector2 newSizeDelta, Vector2 newAnchoredPosition);
    /// Gives the rectangle this size, whatever its anchors.
    void SetSize(Vector2 size) { SetSizeDelta(sizeDelta + size - rect.Size()); }
    /// Makes the rectangle that of its parent.
    void Stretch();

    /// In its own space, whose origin is the pivot.
    const Rect& LocalRect() const { return rect; }
    /// Lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> LocalCorners() const;
    std::array<Vector3, 4> WorldCorners() const;

    void SetLocalPosition(Vector3 position) override;
    RectTransform* AsRect() override { return this; }

protected:
    void followParent() override;

private:
    void set(Vector2& field, Vector2 value);
    void setOffsets(Vector2 min, Vector2 max);
    Rect parentRect() const;
    /// Where the pivot lies in the parent's space for an anchored position of zero.
    Vector2 anchorPoint() const;

    Vector2 anchorMin{0.5F};
    Vector2 anchorMax{0.5F};
    Vector2 pivot{0.5F};
    Vector2 anchoredPosition{0};
    Vector2 sizeDelta{100};
    Rect rect{-50, -50, 100, 100};
};

}  // namespace kvr::engine
