#pragma once

#include <boost/describe/enum.hpp>

#include "engine/drawing/fingerprint.h"
#include "engine/scene/rect_transform.h"

namespace kvr::engine {

class Painter;

/// A place in a rectangle, row by row from the upper left.
BOOST_DEFINE_ENUM_CLASS(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight)

/// How far right (x) and how far down (y) the anchor lies: 0, 0.5 or 1.
Vector2 AlignmentOf(TextAnchor anchor);

/// The room that something asks for along one axis. A negative value is unset.
struct LayoutSizes {
    float min = -1;
    float preferred = -1;
    /// Its share of the room that is left over.
    float flexible = -1;
};

/// How an element takes part in layout. Only the elements that layout reads are watched for it; the others count
/// for the picture alone.
enum class LayoutRole {
    /// It takes no layout steps; its sizes count where a step reads them.
    Sized,
    /// Its steps read rectangles and its own fields.
    Steps,
    /// Its steps also read the sizes that the other elements of its object ask for.
    StepsOnOwnSizes,
    /// Its steps also read the sizes that its children's elements ask for.
    StepsOnChildSizes,
};

/// A component that takes part in the layout or the picture of a canvas. An `axis` is 0 for x and 1 for y.
/// Layout runs after any change of a rectangle, of the hierarchy, or of a field that layout reads: widths are
/// measured from the leaves up and applied from the root down, then heights.
class CanvasElement : public Component {
public:
    static void Describe(Type<CanvasElement>& type);

    /// Adds every field that bears on layout or look.
    virtual void AddTo(Fingerprint& print) const = 0;
    /// Adds the fields that bear on its sizes and steps; all of them unless a class knows better.
    virtual void AddLayoutTo(Fingerprint& print) const { AddTo(print); }
    /// An element that overrides a layout step says so here, or its changes would not lay the canvas out again.
    virtual LayoutRole Role() const { return LayoutRole::Sized; }

    /// Its children have been measured.
    virtual void Measure(int /*axis*/) {}
    virtual LayoutSizes Sizes(int /*axis*/) const { return {}; }
    /// Of an object's elements, the one of highest priority that sets a size decides it.
    virtual int LayoutPriority() const { return 0; }
    virtual bool IgnoresLayout() const { return false; }
    virtual void ResizeSelf(int /*axis*/) {}
    virtual void PlaceChildren(int /*axis*/) {}

    /// Multiplies the alpha of its object and all below.
    virtual float Opacity() const { return 1; }
    virtual void Paint(Painter& /*painter*/) {}
    /// After its own object is painted, and before the children are.
    virtual void Confine(Painter& /*painter*/) const {}
};

/// The component as a canvas element, or null. It asks the class once, however many objects have one: the tree and
/// layout look at every component of every rectangle.
CanvasElement* AsCanvasElement(Component& component);
const CanvasElement* AsCanvasElement(const Component& component);

/// What an object's enabled elements ask for together; no value is negative, and preferred is at least min.
LayoutSizes LayoutSizesOf(const RectTransform& rect, int axis);

}  // namespace kvr::engine
