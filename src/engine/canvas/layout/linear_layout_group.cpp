/*
 * Lines children up along `mainAxis` and aligns or stretches them across it. `measureAxis` fills
 * `measured` with the children's sizes, adding them up along the main axis and taking the largest
 * across, and the placing methods read it side by side with `rectChildren()`. It holds one axis at
 * a time, so an axis must be placed before the other is measured, and with the same children.
 */
#include "engine/canvas/layout/linear_layout_group.h"

namespace kvr::engine {

void LinearLayoutGroup::Describe(Type<LinearLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("spacing", &LinearLayoutGroup::spacing)
        .Field("childControlWidth", &LinearLayoutGroup::childControlWidth)
        .Field("childControlHeight", &LinearLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &LinearLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LinearLayoutGroup::childForceExpandHeight);
}

void LinearLayoutGroup::AddTo(Fingerprint& print) const {
    LayoutGroup::AddTo(print);
    print.Add(spacing, childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight);
}

LayoutSizes LinearLayoutGroup::childSizes(const RectTransform& child, int axis) const {
    const float own = child.LocalRect().Size()[axis];
    // A child whose size is not controlled counts with its present length as both minimum and
    // preferred, so its cell never shrinks below it here.
    LayoutSizes sizes = controls(axis) ? LayoutSizesOf(child, axis) : LayoutSizes{own, own, 0};
    // Gives the cell at least one share of spare room, even where the child itself keeps its size.
    if (axis == 0 ? childForceExpandWidth : childForceExpandHeight) sizes.flexible = std::max(sizes.flexible, 1.0F);
    return sizes;
}

void LinearLayoutGroup::measureAxis(int axis) {
    const auto combine = [&](float total, float each) {
        return axis == mainAxis ? total + each : std::max(total, each);
    };
    LayoutSizes total{0, 0, 0};
    measured.clear();
    measured.reserve(rectChildren().size());
    for (const Ref<RectTransform>& child : rectChildren()) {
        const LayoutSizes& sizes = measured.emplace_back(childSizes(*child, axis));
        total = {combine(total.min, sizes.min), combine(total.preferred, sizes.preferred),
                 combine(total.flexible, sizes.flexible)};
    }
    // The check for empty matters, as the unsigned size less one would wrap round.
    const float gaps = axis == mainAxis && !measured.empty() ? spacing * static_cast<float>(measured.size() - 1) : 0;
    const float extra = padding.Total()[axis] + gaps;
    // Flexible sizes are shares, not lengths, so padding and gaps are not added to them.
    setSizes(axis, {total.min + extra, total.preferred + extra, total.flexible});
}

void LinearLayoutGroup::placeOnAxis(int axis) {
    axis == mainAxis ? placeAlong() : placeAcross(axis);
}

void LinearLayoutGroup::placeAlong() {
    const LayoutSizes total = Sizes(mainAxis);
    const float room = rectTransform().LocalRect().Size()[mainAxis];
    // How far the children grow from minimum to preferred: with totals of 100 and 300, a room of
    // 200 puts each halfway. Totals and room both include padding and gaps.
    const float growth = InverseLerp(total.min, total.preferred, room);
    // Without a flexible child nothing is handed out, and the alignment decides where the spare
    // room goes.
    const float spare = total.flexible > 0 ? std::max(0.0F, room - total.preferred) : 0;
    const float used = std::min(room, total.preferred + spare);
    // Padding is taken off because `startOffset` expects the length of the content alone.
    float position = startOffset(mainAxis, used - padding.Total()[mainAxis]);
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const LayoutSizes sizes = measured[i];
        // Spare room is split by share: 90 between flexible sizes of 1 and 2 adds 30 and 60.
        const float size =
            Lerp(sizes.min, sizes.preferred, growth) + (spare > 0 ? spare * sizes.flexible / total.flexible : 0);
        placeInCell(*rectChildren()[i], mainAxis, position, size);
        position += size + spacing;
    }
}

void LinearLayoutGroup::placeAcross(int axis) {
    const float own = rectTransform().LocalRect().Size()[axis];
    const float room = own - padding.Total()[axis];
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const LayoutSizes sizes = measured[i];
        // A flexible child fills the room and others stop at their preferred size or the room, but
        // the minimum wins over both: 100 in a room of 80 stays 100 and sticks out.
        const float size = std::max(sizes.min, sizes.flexible > 0 ? room : std::min(room, sizes.preferred));
        placeInCell(*rectChildren()[i], axis, startOffset(axis, size, own), size);
    }
}

void LinearLayoutGroup::placeInCell(RectTransform& child, int axis, float position, float size) const {
    if (controls(axis)) return placeChild(child, axis, position, size);
    // The child keeps its size and is aligned within its cell: 60 centred in 100 starts 20 further
    // on.
    placeChild(child, axis, position + (size - child.LocalRect().Size()[axis]) * alignmentOn(axis));
}

}  // namespace kvr::engine
