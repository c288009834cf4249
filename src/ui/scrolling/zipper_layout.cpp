/*
 * Lays children out along one horizontal run while alternating them between two heights. The
 * calculate methods report the group's size, and the set methods place the children, the
 * horizontal one relying on the preferred width reported before.
 */
#include "ui/scrolling/zipper_layout.h"

#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void ZipperLayout::Describe(Type<ZipperLayout>& type) {
    type.Base<LayoutGroup>()
        .Field("rowHeight", &ZipperLayout::rowHeight)
        .Field("staggerSize", &ZipperLayout::staggerSize)
        .Field("beginStaggered", &ZipperLayout::beginStaggered);
}

void ZipperLayout::CalculateLayoutInputHorizontal() {
    // Starts one gap below zero because the loop adds a gap after every child: three children of
    // 100 with a gap of 10 give -10 + 3 * 110 = 320.
    float width = rectChildren().empty() ? 0 : -staggerSize.x;
    for (const auto& child : rectChildren()) width += LayoutSizesOf(*child, 0).preferred + staggerSize.x;
    setSizes(0, {.min = width, .preferred = width});
}

void ZipperLayout::CalculateLayoutInputVertical() {
    const float height = 2 * rowHeight + staggerSize.y;
    setSizes(1, {.min = height, .preferred = height});
}

void ZipperLayout::SetLayoutHorizontal() {
    float start = startOffset(0, Sizes(0).preferred);
    for (const auto& child : rectChildren()) {
        const float width = LayoutSizesOf(*child, 0).preferred;
        placeChild(*child, 0, start + alignmentOn(0) * width);
        start += width + staggerSize.x;
    }
}

void ZipperLayout::SetLayoutVertical() {
    const float lower = startOffset(1, 0);
    bool staggered = beginStaggered;
    for (const auto& child : rectChildren()) {
        // With a row height of 100 and a vertical gap of 20, a raised child sits 120 before the
        // lower row's offset.
        placeChild(*child, 1, staggered ? lower - staggerSize.y - rowHeight : lower);
        staggered = !staggered;
    }
}

void ZipperLayout::AddTo(Fingerprint& print) const {
    LayoutGroup::AddTo(print);
    // These are the fields that the layout methods read, added to what the base group contributes.
    print.Add(rowHeight, staggerSize, beginStaggered);
}

}  // namespace kvr::ui
