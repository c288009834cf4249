#include "engine/drawing/gpu/atlas.h"

namespace kvr::engine {

Atlas::Atlas(Vector2Int size) : texture(size, false) {
    addWhite();
}

void Atlas::Clear() {
    // The shapes drawn over a picture fade out over what lies just beyond its margin, which must be clear as it is in
    // a new texture, and not what the last pictures left there.
    texture.Erase();
    shelves.clear();
    addWhite();
}

void Atlas::addWhite() {
    white = Add(Picture({1, 1}, ToColor32(Color::White)), 1).value().Part({0.5F, 0.5F, 0, 0});
}

std::optional<TextureRegion> Atlas::Add(const Picture& picture, int margin) {
    const std::optional<Vector2Int> place = allocate(picture.Size() + 2 * margin);
    if (!place) return std::nullopt;
    texture.Write(*place, picture.Extended(margin));
    const Vector2 corner = *place + margin;
    const Vector2 whole = Size();
    return TextureRegion{texture.Name(), Rect::FromMinMax(corner / whole, (corner + Vector2(picture.Size())) / whole)};
}

namespace {

int rowHeight(int height) {
    constexpr int heightStep = 8;
    return (height + heightStep - 1) / heightStep * heightStep;
}

}  // namespace

long long Atlas::Footprint(Vector2Int size, int margin) {
    return static_cast<long long>(size.x + 2 * margin) * rowHeight(size.y + 2 * margin);
}

std::optional<Vector2Int> Atlas::allocate(Vector2Int size) {
    const int height = rowHeight(size.y);
    auto shelf = std::ranges::find_if(shelves, [&](const Shelf& candidate) {
        const bool suits = candidate.height >= height && candidate.height <= height * 5 / 4;
        return suits && candidate.next.x + size.x <= Size().x;
    });
    if (shelf == shelves.end()) {
        const int top = shelves.empty() ? 0 : shelves.back().next.y + shelves.back().height;
        if (top + height > Size().y || size.x > Size().x) return std::nullopt;
        shelf = shelves.insert(shelf, {{0, top}, height});
    }
    const Vector2Int place = shelf->next;
    shelf->next.x += size.x;
    return place;
}

}  // namespace kvr::engine
