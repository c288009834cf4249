#include "engine/drawing/pictures/texture.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "engine/base/exceptions.h"

namespace kvr::engine {
namespace {

/// The numbers of an attribute of an XML tag; none for a share such as "100%".
std::vector<float> numbersOf(std::string_view tag, const std::string& attribute) {
    std::size_t at = 0;
    do {
        at = tag.find(attribute + "=", at + 1);
        if (at == std::string_view::npos) return {};
    } while (!std::isspace(static_cast<unsigned char>(tag[at - 1])));
    tag.remove_prefix(std::min(tag.size(), at + attribute.size() + 2));
    std::string value(tag.substr(0, tag.find_first_of("\"'")));
    if (value.ends_with('%')) return {};
    std::ranges::replace(value, ',', ' ');
    std::istringstream stream(value);
    return {std::istream_iterator<float>(stream), {}};
}

/// Read from the root tag, because the rasteriser tells a size only by drawing the whole picture.
Vector2 svgSize(std::string_view document) {
    document.remove_prefix(std::min(document.size(), document.find("<svg")));
    const std::string_view tag = document.substr(0, document.find('>'));
    const std::vector<float> width = numbersOf(tag, "width");
    const std::vector<float> height = numbersOf(tag, "height");
    const std::vector<float> viewBox = numbersOf(tag, "viewBox");
    Vector2 size{0};
    if (viewBox.size() == 4) size = {viewBox[2], viewBox[3]};
    if (!width.empty() && !height.empty()) size = {width[0], height[0]};
    if (std::min(size.x, size.y) < 1 || std::max(size.x, size.y) > 1e5F) {
        throw FormatException("The SVG picture states no usable size.");
    }
    return size;
}

}  // namespace

Texture::Texture(Picture picture) : pixels(std::move(picture)), size(pixels.Size()) {
    if (pixels.Pixels().empty()) throw ArgumentException("A texture needs at least one pixel.");
}

Texture::Texture(std::string svgDocument) : document(std::move(svgDocument)), size(svgSize(document)) {}

Ref<Texture> Texture::Decode(std::string bytes) {
    // A bitmap has a null byte in its first few, and may hold any text further on.
    if (bytes.find("<svg") < bytes.find('\0')) return Create<Texture>(std::move(bytes));
    return Create<Texture>(Picture::Decode(bytes));
}

Picture Texture::Rasterise(float scale) const {
    const Vector2Int target = SizeAt(scale);
    return IsVector() ? Picture::RasteriseSvg(document, target) : pixels.Scaled(target);
}

Vector2Int Texture::SizeAt(float scale) const {
    return {std::max(1, RoundToInt(size.x * scale)), std::max(1, RoundToInt(size.y * scale))};
}

}  // namespace kvr::engine
