/*
 * Turns the enabled drawables into one list in drawing order. For a camera, each becomes an item
 * with its box, the rectangle it covers on the view and its distance. A sort by distance gives a
 * first guess, and a depth-first walk then moves ahead of each item whatever the planes between
 * the boxes show to lie behind it. Distance keeps its say where the planes give no verdict.
 */
#include "engine/drawing/draw_order.h"

#include <tuple>

namespace kvr::engine {
namespace {

struct Item {
    Drawable* drawable;
    Placement place;
    Matrix4 worldToLocal;
    /// In viewport coordinates.
    Rect covered;
    float distance = 0;
    bool isOrdered = false;
};

Rect coveredBy(const Placement& place, const Matrix4& worldToClip) {
    const Matrix4 toClip = worldToClip * place.localToWorld;
    Vector2 min{1};
    Vector2 max{-1};
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const Vector4 point = toClip * Vector4(place.box.center + place.box.extents * side, 1);
        // A corner level with the eye or behind it has no usable projection, as dividing by its w
        // would fail or mirror it. The box then counts as covering the whole view, from -1 to 1 on
        // both axes.
        if (point.w <= 0) return {-1, -1, 2, 2};
        min = glm::min(min, Vector2(point) / point.w);
        max = glm::max(max, Vector2(point) / point.w);
    }
    return Rect::FromMinMax(min, max);
}

/// What the planes that separate two boxes say of their order.
struct Verdict {
    bool inFront = false;
    bool behind = false;
};

/// Tries the faces of `item` as planes between it and `other`.
Verdict judgeByFaces(const Item& item, const Item& other, Vector3 eye) {
    const Bounds& box = item.place.box;
    const Bounds otherBox = other.place.box.Transformed(item.worldToLocal * other.place.localToWorld);
    const Vector3 localEye = MultiplyPoint(item.worldToLocal, eye);
    // Boxes that touch, or overlap by a rounding error, still count as apart.
    const float slack = 1e-5F * Magnitude(box.extents);
    Verdict verdict;
    for (int axis = 0; axis < 3; ++axis) {
        const bool above = otherBox.Min()[axis] >= box.Max()[axis] - slack;
        const bool below = otherBox.Max()[axis] <= box.Min()[axis] + slack;
        // Both are false where the boxes overlap on this axis, and both true for two flat cards in
        // one plane; neither case tells an order.
        if (above == below) continue;
        // If the item ends at 1, the other starts at 2 and the eye is at 5, the eye is on the
        // other's side and the item is behind. With the eye at 0, the item is in front.
        const bool eyeIsWithOther = above ? localEye[axis] > box.Max()[axis] : localEye[axis] < box.Min()[axis];
        (eyeIsWithOther ? verdict.behind : verdict.inFront) = true;
    }
    return verdict;
}

bool isBehind(const Item& item, const Item& other, Vector3 eye) {
    if (item.drawable->sortingOrder != other.drawable->sortingOrder || !item.covered.Overlaps(other.covered)) {
        return false;
    }
    const Verdict own = judgeByFaces(item, other, eye);
    const Verdict others = judgeByFaces(other, item, eye);
    // Where the planes disagree, neither can hide the other.
    return (own.behind || others.inFront) && !own.inFront && !others.behind;
}

void appendAfterThoseBehind(Item& item, std::vector<Item>& items, Vector3 eye, std::vector<Drawable*>& order) {
    // Marked before the search, so that a ring of items, each behind the next, ends the recursion.
    item.isOrdered = true;
    for (Item& other : items) {
        if (!other.isOrdered && isBehind(other, item, eye)) appendAfterThoseBehind(other, items, eye, order);
    }
    order.push_back(item.drawable);
}

std::vector<Drawable*> backToFront(const std::vector<Drawable*>& drawables, const Camera& camera) {
    const Matrix4 worldToClip = camera.WorldToClip();
    std::vector<Item> items;
    for (Drawable* drawable : drawables) {
        const Placement place = drawable->Place();
        const float distance = camera.WorldToViewportPoint(MultiplyPoint(place.localToWorld, place.box.center)).z;
        // A NaN distance would break the strict ordering that the sort relies on.
        items.push_back({drawable, place, Inverse(place.localToWorld), coveredBy(place, worldToClip),
                         std::isnan(distance) ? 0 : distance});
    }
    // False sorts before true, so opaque things come first within a sorting order, and the negated
    // distance puts 9 before 4.
    std::ranges::stable_sort(items, {}, [](const Item& item) {
        return std::tuple(item.drawable->sortingOrder, !item.drawable->IsOpaque(), -item.distance);
    });

    std::vector<Drawable*> order;
    for (Item& item : items) {
        if (!item.isOrdered) appendAfterThoseBehind(item, items, camera.Eye(), order);
    }
    return order;
}

}  // namespace

std::vector<Drawable*> DrawOrderFor(const Camera* camera) {
    std::vector<Drawable*> shown;
    for (const Ref<Drawable>& drawable : Drawable::All()) {
        if (drawable->IsShownBy(camera)) shown.push_back(drawable.Get());
    }
    if (camera) return backToFront(shown, *camera);
    std::ranges::stable_sort(shown, {}, &Drawable::sortingOrder);
    return shown;
}

}  // namespace kvr::engine
