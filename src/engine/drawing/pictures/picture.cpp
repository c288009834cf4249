#include "engine/drawing/pictures/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/base/exceptions.h"

namespace kvr::engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

Stream openBytes(std::string_view bytes) {
    if (bytes.empty()) throw FormatException("The picture is empty.");
    return {SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose};
}

Surface own(SDL_Surface* surface) {
    if (!surface) throw FormatException(std::string("The picture cannot be read: ") + SDL_GetError());
    return {surface, SDL_FreeSurface};
}

Picture toPicture(Surface surface) {
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        surface = own(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    Picture picture({surface->w, surface->h});
    const auto* rows = static_cast<const char*>(surface->pixels);
    for (int y = 0; y < surface->h && surface->w > 0; ++y) {
        std::memcpy(&picture.At(0, y), rows + std::ptrdiff_t{y} * surface->pitch, surface->w * sizeof(Color32));
    }
    return picture;
}

Stream appendingTo(std::string& bytes) {
    Stream stream(SDL_AllocRW(), SDL_RWclose);
    stream->hidden.unknown.data1 = &bytes;
    stream->write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    stream->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

/// One pixel of a line that is stretched by `1 / step`, under a tent filter. Colours are weighted by their alpha, so
/// that invisible pixels do not bleed into visible ones.
Color32 filter(const Color32* line, int length, float center, float step) {
    const float reach = std::max(step, 1.0F);
    const int last = std::min(length - 1, static_cast<int>(center + reach));
    Vector4 sum{0};
    float weights = 0;
    for (int i = std::max(0, static_cast<int>(std::ceil(center - reach))); i <= last; ++i) {
        const Color32 pixel = line[i];
        const float weight = 1 - std::abs(static_cast<float>(i) - center) / reach;
        sum += Vector4(pixel.r, pixel.g, pixel.b, 1) * (weight * pixel.a);
        weights += weight;
    }
    if (sum.a <= 0) return {};
    const glm::vec<4, std::uint8_t> bytes(Vector4(Vector3(sum) / sum.a, sum.a / weights) + 0.5F);
    return {bytes.r, bytes.g, bytes.b, bytes.a};
}

/// Scales the rows to `width` and turns them into columns; doing it twice scales both ways.
Picture scaleAndTranspose(const Picture& source, int width) {
    Picture result({source.Height(), width});
    const float step = static_cast<float>(source.Width()) / static_cast<float>(width);
    for (int y = 0; y < source.Height(); ++y) {
        const Color32* row = source.Pixels().data() + std::ptrdiff_t{y} * source.Width();
        for (int x = 0; x < width; ++x) {
            result.At(y, x) = filter(row, source.Width(), (static_cast<float>(x) + 0.5F) * step - 0.5F, step);
        }
    }
    return result;
}

}  // namespace

Picture::Picture(Vector2Int size, Color32 fill) : size(size) {
    if (std::min(size.x, size.y) < 0 || std::max(size.x, size.y) > MaxSide) {
        throw ArgumentOutOfRangeException("A picture's sides must be from 0 to " + std::to_string(MaxSide) +
                                          " pixels.");
    }
    pixels.assign(static_cast<std::size_t>(size.x) * size.y, fill);
}

Picture Picture::Decode(std::string_view bytes) {
    const Stream stream = openBytes(bytes);
    if (IMG_isPNG(stream.get())) return toPicture(own(IMG_LoadPNG_RW(stream.get())));
    if (IMG_isJPG(stream.get())) return toPicture(own(IMG_LoadJPG_RW(stream.get())));
    throw FormatException("The picture is neither PNG nor JPEG.");
}

Picture Picture::RasteriseSvg(std::string_view document, Vector2Int size) {
    return toPicture(own(IMG_LoadSizedSVG_RW(openBytes(document).get(), size.x, size.y)));
}

std::string Picture::SvgRasteriserVersion() {
    const SDL_version* version = IMG_Linked_Version();
    return "SDL_image " + std::to_string(version->major) + "." + std::to_string(version->minor) + "." +
           std::to_string(version->patch);
}

std::size_t Picture::indexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) throw ArgumentOutOfRangeException("No such pixel.");
    return static_cast<std::size_t>(y) * size.x + x;
}

Picture Picture::Scaled(Vector2Int newSize) const {
    return newSize == size ? *this : scaleAndTranspose(scaleAndTranspose(*this, newSize.x), newSize.y);
}

Picture Picture::Extended(int margin) const {
    Picture result(size + 2 * margin);
    for (int y = 0; y < result.Height(); ++y) {
        for (int x = 0; x < result.Width(); ++x) {
            result.At(x, y) = At(Clamp(x - margin, 0, size.x - 1), Clamp(y - margin, 0, size.y - 1));
        }
    }
    return result;
}

void Picture::FlipVertically() {
    for (int y = 0; y < size.y / 2; ++y) {
        std::swap_ranges(&At(0, y), &At(0, y) + size.x, &At(0, size.y - 1 - y));
    }
}

void Picture::Premultiply() {
    for (Color32& pixel : pixels) {
        if (pixel.a == 255) continue;
        const auto scale = [&](int channel) { return static_cast<std::uint8_t>((channel * pixel.a + 127) / 255); };
        pixel = {scale(pixel.r), scale(pixel.g), scale(pixel.b), pixel.a};
    }
}

std::string Picture::EncodePng() const {
    const Surface surface = own(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), size.x, size.y,
                                                                   32, size.x * 4, SDL_PIXELFORMAT_RGBA32));
    std::string bytes;
    if (IMG_SavePNG_RW(surface.get(), appendingTo(bytes).get(), 0) != 0) {
        throw InvalidOperationException(std::string("The picture cannot be encoded: ") + SDL_GetError());
    }
    return bytes;
}

}  // namespace kvr::engine
