#include "engine/drawing/pictures/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <fmt/core.h>

#include "engine/base/exceptions.h"
#include "engine/base/loaded_library.h"

namespace kvr::engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

/// SDL_image, with the decoders of every format that it knows (TIFF, WebP, JPEG...). A launch whose pictures are kept
/// decodes, rasterises and encodes none, so the library is loaded when a picture first needs it, and stays loaded.
struct PictureLibrary {
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg;
    decltype(&IMG_isPNG) isPng;
    decltype(&IMG_LoadPNG_RW) loadPng;
    decltype(&IMG_isJPG) isJpg;
    decltype(&IMG_LoadJPG_RW) loadJpg;
    decltype(&IMG_SavePNG_RW) savePng;

    /// Throws `NotSupportedException` when the library or one of its functions is missing; the next call tries again.
    static const PictureLibrary& Get() {
        static const PictureLibrary library = load();
        return library;
    }

private:
    static PictureLibrary load() {
        LoadedLibrary library("libSDL2_image-2.0.so.0");
        PictureLibrary functions{};
        const bool found =
            library.Find(functions.loadSizedSvg, "IMG_LoadSizedSVG_RW") && library.Find(functions.isPng, "IMG_isPNG") &&
            library.Find(functions.loadPng, "IMG_LoadPNG_RW") && library.Find(functions.isJpg, "IMG_isJPG") &&
            library.Find(functions.loadJpg, "IMG_LoadJPG_RW") && library.Find(functions.savePng, "IMG_SavePNG_RW");
        if (!found) throw NotSupportedException("The picture library cannot be loaded: " + library.Error());
        return functions;
    }
};

Stream openBytes(std::string_view bytes) {
    if (bytes.empty()) throw FormatException("The picture is empty.");
    return {SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose};
}

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8U) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

constexpr std::string_view pngSignature = "\x89PNG\r\n\x1a\n";

/// Whether the bytes hold a PNG's end chunk, whose checksum never changes. A download cut short has none, and the
/// decoder would read on past the bytes it was given.
bool holdsPngEnd(std::string_view bytes) {
    return bytes.find(std::string_view("IEND\xAE\x42\x60\x82", 8)) != std::string_view::npos;
}

std::optional<Vector2Int> pngSize(std::string_view bytes) {
    if (bytes.size() < 24 || !bytes.starts_with(pngSignature) || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const std::uint32_t width = bigEndian(bytes, 16, 4);
    const std::uint32_t height = bigEndian(bytes, 20, 4);
    if (width > INT32_MAX || height > INT32_MAX) return Vector2Int(INT32_MAX);
    return Vector2Int(static_cast<int>(width), static_cast<int>(height));
}

bool isFrameMarker(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

/// The size that the first frame header declares.
std::optional<Vector2Int> jpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        const std::uint32_t length = bigEndian(bytes, at + 2, 2);
        if (isFrameMarker(marker)) {
            if (at + 9 > bytes.size()) return std::nullopt;
            return Vector2Int(static_cast<int>(bigEndian(bytes, at + 7, 2)),
                              static_cast<int>(bigEndian(bytes, at + 5, 2)));
        }
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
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

Surface rasteriseWhole(std::string_view document, Vector2Int size) {
    return own(PictureLibrary::Get().loadSizedSvg(openBytes(document).get(), size.x, size.y));
}

/// The part of the document that its root tag shows, in the document's units.
struct ViewBox {
    double x = 0, y = 0, width = 0, height = 0;
};

/// The root tag's view, when the view box is as large as the tag's size, which is all that cutting handles.
std::optional<ViewBox> plainView(std::string_view root) {
    static const std::regex attribute(R"(\s(width|height|viewBox)\s*=\s*["']([^"']*)["'])");
    std::optional<float> width, height;
    std::string viewBox;
    for (std::cregex_iterator at(root.data(), root.data() + root.size(), attribute), end; at != end; ++at) {
        const std::string name = (*at)[1], value = (*at)[2];
        if (name == "viewBox") {
            viewBox = value;
        } else if (value.find_first_not_of("0123456789.") == std::string::npos && !value.empty()) {
            (name == "width" ? width : height) = std::stof(value);
        }
    }
    if (!width || !height || *width < 1 || *height < 1) return std::nullopt;
    std::istringstream numbers(viewBox);
    ViewBox view;
    if (!(numbers >> view.x >> view.y >> view.width >> view.height) || !(numbers >> std::ws).eof() ||
        view.width != *width || view.height != *height) {
        return std::nullopt;
    }
    return view;
}

/// The document with its root tag sized and viewing `view`, or nothing when its own view cannot be told.
std::optional<std::string> withView(std::string_view document, const ViewBox& view) {
    static const std::regex sizing(R"(\s(width|height|viewBox)\s*=\s*("[^"]*"|'[^']*'))");
    const std::size_t rootStart = document.find("<svg");
    const std::size_t rootEnd = document.find('>', rootStart);
    if (rootEnd == std::string_view::npos || document.find('%') != std::string_view::npos) return std::nullopt;
    if (!plainView(document.substr(rootStart, rootEnd - rootStart))) return std::nullopt;
    std::string result = std::regex_replace(std::string(document.substr(0, rootEnd)), sizing, "");
    result.insert(result.find("<svg") + 4,
                  fmt::format(R"( width="{:.17g}" height="{:.17g}" viewBox="{:.17g} {:.17g} {:.17g} {:.17g}")",
                              view.width, view.height, view.x, view.y, view.width, view.height));
    result += document.substr(rootEnd);
    return result;
}

/// Rows `first` to `first + count` of the whole picture at `scale`: the same document, with its view moved down and
/// cut to the band.
std::string bandOf(std::string_view document, const ViewBox& view, double scale, int first, int count) {
    return *withView(document, {view.x, view.y + first / scale, view.width, count / scale});
}

/// Rows as the rasteriser drew them, packed one after the other.
struct DrawnBand {
    Surface surface{nullptr, SDL_FreeSurface};
    /// Only for a surface of another format or size than was asked for.
    std::vector<Color32> copy;
    std::span<Color32> rows;
};

/// The surface's pixels as `size` of them, clear where it is smaller, and without a copy when it is the size.
DrawnBand packed(Surface surface, Vector2Int size) {
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        surface = own(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    DrawnBand band;
    const std::size_t pixels = static_cast<std::size_t>(size.x) * size.y;
    if (surface->w == size.x && surface->h == size.y && surface->pitch == size.x * int{sizeof(Color32)}) {
        band.rows = {static_cast<Color32*>(surface->pixels), pixels};
        band.surface = std::move(surface);
        return band;
    }
    band.copy.resize(pixels);
    const int width = std::min(surface->w, size.x);
    for (int y = 0; y < std::min(surface->h, size.y); ++y) {
        std::memcpy(&band.copy[static_cast<std::size_t>(y) * size.x],
                    static_cast<const char*>(surface->pixels) + std::ptrdiff_t{y} * surface->pitch,
                    width * sizeof(Color32));
    }
    band.rows = band.copy;
    return band;
}

struct Drawn {
    Vector2Int size;
    std::vector<DrawnBand> bands;
};

/// Draws the bands side by side, or gives up on a document that it cannot cut.
std::optional<Drawn> rasteriseInBands(std::string_view document, Vector2Int size, int bands) {
    const std::size_t rootStart = document.find("<svg");
    const std::size_t rootEnd = document.find('>', rootStart);
    // A share of the view would be one of the band.
    if (rootEnd == std::string_view::npos || document.find('%') != std::string_view::npos) return std::nullopt;
    const std::optional<ViewBox> view = plainView(document.substr(rootStart, rootEnd - rootStart));
    if (!view) return std::nullopt;
    const Vector2 documentSize(view->width, view->height);

    // As the rasteriser sizes the whole picture.
    const float scale = std::min(size.x / documentSize.x, size.y / documentSize.y);
    const Vector2Int whole(static_cast<int>(std::ceil(documentSize.x * scale)),
                           static_cast<int>(std::ceil(documentSize.y * scale)));
    if (whole.y < bands) return std::nullopt;
    Drawn drawn{whole, std::vector<DrawnBand>(bands)};
    std::vector<std::exception_ptr> errors(bands);
    {
        std::vector<std::jthread> threads;
        for (int band = 0; band < bands; ++band) {
            const int first = whole.y * band / bands;
            const int count = whole.y * (band + 1) / bands - first;
            threads.emplace_back([&, band, first, count] {
                try {
                    const std::string text = bandOf(document, *view, scale, first, count);
                    drawn.bands[band] = packed(rasteriseWhole(text, {whole.x, count}), {whole.x, count});
                } catch (...) {
                    errors[band] = std::current_exception();
                }
            });
        }
    }
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
    return drawn;
}

Drawn rasterise(std::string_view document, Vector2Int size, int bands) {
    // A band of about a quarter of a million pixels takes a few milliseconds.
    constexpr int pixelsPerBand = 1 << 18;
    constexpr int mostBands = 4;
    if (bands <= 0) {
        const long long pixels = static_cast<long long>(size.x) * size.y;
        bands = static_cast<int>(std::min<long long>(
            {pixels / pixelsPerBand, mostBands, std::max(1U, std::thread::hardware_concurrency())}));
    }
    if (bands > 1 && size.y >= bands) {
        if (std::optional<Drawn> drawn = rasteriseInBands(document, size, bands)) return std::move(*drawn);
    }
    Surface surface = rasteriseWhole(document, size);
    const Vector2Int drawnSize(surface->w, surface->h);
    Drawn drawn{drawnSize, {}};
    drawn.bands.push_back(packed(std::move(surface), drawnSize));
    return drawn;
}

}  // namespace

Picture::Picture(Vector2Int size, Color32 fill) : size(size) {
    if (std::min(size.x, size.y) < 0 || std::max(size.x, size.y) > MaxSide) {
        throw ArgumentOutOfRangeException("A picture's sides must be from 0 to " + std::to_string(MaxSide) +
                                          " pixels.");
    }
    pixels.assign(static_cast<std::size_t>(size.x) * size.y, fill);
}

Picture Picture::Decode(std::string_view bytes, int largestSide) {
    // The declared size is read first: a file of a few kilobytes may declare a picture of gigabytes.
    std::optional<Vector2Int> declared = pngSize(bytes);
    if (!declared) declared = jpegSize(bytes);
    const int limit = std::min(largestSide, MaxSide);
    if (declared && std::max(declared->x, declared->y) > limit) {
        throw FormatException(
            fmt::format("The picture declares {} x {} pixels, more than {} a side.", declared->x, declared->y, limit));
    }
    if (bytes.starts_with(pngSignature) && !holdsPngEnd(bytes)) throw FormatException("The PNG file is cut short.");
    const Stream stream = openBytes(bytes);
    const PictureLibrary& library = PictureLibrary::Get();
    if (library.isPng(stream.get())) return toPicture(own(library.loadPng(stream.get())));
    if (library.isJpg(stream.get())) return toPicture(own(library.loadJpg(stream.get())));
    throw FormatException("The picture is neither PNG nor JPEG.");
}

Picture Picture::RasteriseSvg(std::string_view document, Vector2Int size, int bands) {
    Picture picture;
    RasteriseSvgInBands(
        document, size,
        [&](Vector2Int drawn, std::span<const std::span<Color32>> rows) {
            picture = Picture(drawn);
            std::span<Color32> rest = picture.Pixels();
            for (const std::span<Color32> band : rows) {
                std::ranges::copy(band, rest.begin());
                rest = rest.subspan(band.size());
            }
        },
        bands);
    return picture;
}

void Picture::RasteriseSvgInBands(std::string_view document, Vector2Int size,
                                  FunctionRef<void(Vector2Int size, std::span<const std::span<Color32>> bands)> use,
                                  int bands) {
    const Drawn drawn = rasterise(document, size, bands);
    std::vector<std::span<Color32>> rows;
    for (const DrawnBand& band : drawn.bands) rows.push_back(band.rows);
    use(drawn.size, rows);
}

std::optional<std::string> Picture::SvgPart(std::string_view document, const Rect& part) {
    const std::size_t rootStart = document.find("<svg");
    const std::size_t rootEnd = document.find('>', rootStart);
    if (rootEnd == std::string_view::npos || part.IsEmpty()) return std::nullopt;
    const std::optional<ViewBox> view = plainView(document.substr(rootStart, rootEnd - rootStart));
    if (!view) return std::nullopt;
    return withView(document, {view->x + part.x, view->y + part.y, part.width, part.height});
}

std::string Picture::SvgRasteriserVersion() {
    // The version built against, so that naming the rasteriser does not load it.
    return fmt::format("SDL_image {}.{}.{} in bands", SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION,
                       SDL_IMAGE_PATCHLEVEL);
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

void Premultiply(std::span<Color32> pixels) {
    // Rounds `channel * alpha / 255` exactly, without a division or a branch: `t = channel * alpha + 128`, then
    // `(t + t / 256) / 256`. Red and blue are scaled side by side in one word, 16 bits each, so that the compiler runs
    // the loop over many pixels at once, and a backdrop's million pixels take under a millisecond.
    static_assert(sizeof(Color32) == 4 && offsetof(Color32, a) == 3 && std::endian::native == std::endian::little);
    const auto scale = [](std::uint32_t product) { return (product + ((product >> 8U) & 0x00ff00ffU)) >> 8U; };
    for (Color32& pixel : pixels) {
        std::uint32_t word = 0;
        std::memcpy(&word, &pixel, sizeof word);
        const std::uint32_t alpha = word >> 24U;
        const std::uint32_t redBlue = scale((word & 0x00ff00ffU) * alpha + 0x00800080U) & 0x00ff00ffU;
        const std::uint32_t green = scale(((word >> 8U) & 0xffU) * alpha + 0x80U) & 0xffU;
        word = (word & 0xff000000U) | redBlue | (green << 8U);
        std::memcpy(&pixel, &word, sizeof word);
    }
}

std::string Picture::EncodePng() const {
    const Surface surface = own(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), size.x, size.y,
                                                                   32, size.x * 4, SDL_PIXELFORMAT_RGBA32));
    std::string bytes;
    if (PictureLibrary::Get().savePng(surface.get(), appendingTo(bytes).get(), 0) != 0) {
        throw InvalidOperationException(std::string("The picture cannot be encoded: ") + SDL_GetError());
    }
    return bytes;
}

}  // namespace kvr::engine
