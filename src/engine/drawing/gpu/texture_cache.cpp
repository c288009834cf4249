#include "engine/drawing/gpu/texture_cache.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "engine/routines/worker.h"
#include "engine/time/time.h"

namespace kvr::engine {
namespace {

constexpr int largestInAtlas = 160;
constexpr int glyphMargin = 1;
constexpr int pictureMargin = 2;
/// The rows of an atlas leave some of it empty, so that a frame's glyphs and pictures need this much more room than
/// they cover.
constexpr float rowSlack = 1.25F;
constexpr int largestAtlas = 4096;
constexpr float mostPixels = 2560.0F * 1600;
/// What may stay on the device beyond the needs of the last frame: the icons and cards that come and go, but not a
/// backdrop of a screen that has gone, which the picture cache hands back in a few milliseconds.
constexpr int sparePixels = 1 << 18;
/// How long the pictures that frames ask for count as the first screen's, which the next launch reads ahead.
constexpr float firstScreenSeconds = 3;

float largestScale(const Texture& texture) {
    const Vector2 size = texture.Size();
    const float limit = std::min(std::sqrt(mostPixels / (size.x * size.y)), largestAtlas / std::max(size.x, size.y));
    return texture.IsVector() ? limit : std::min(limit, 1.0F);
}

/// Bilinear filtering stays smooth down to about half the size.
bool serves(float rasterScale, float wanted) {
    return rasterScale >= wanted * 0.97F && rasterScale <= wanted * 1.9F;
}

const Rect wholeTexture{0, 0, 1, 1};

/// Whether a raster that holds `shown` of a texture holds `part` of it; both in shares of the texture.
bool holds(const Rect& shown, const Rect& part) {
    constexpr float slack = 1e-4F;
    return part.x >= shown.x - slack && part.y >= shown.y - slack && part.XMax() <= shown.XMax() + slack &&
           part.YMax() <= shown.YMax() + slack;
}

/// `part` of a texture, in a region that holds `shown` of it.
TextureRegion partOf(const TextureRegion& region, const Rect& shown, const Rect& part) {
    if (part == shown) return region;
    return region.Part(
        Rect::FromMinMax((part.Min() - shown.Min()) / shown.Size(), (part.Max() - shown.Min()) / shown.Size()));
}

bool hasOwnTexture(Vector2Int size, bool repeats) {
    return repeats || std::max(size.x, size.y) > largestInAtlas;
}

}  // namespace

TextureCache::TextureCache(std::filesystem::path pictureFolder) : pictures(std::move(pictureFolder)) {}

TextureRegion TextureCache::Find(const Texture& texture, float scale, bool repeats) {
    return find(texture, scale, repeats, wholeTexture, false);
}

TextureRegion TextureCache::FindPart(const Texture& texture, float scale, const Rect& part) {
    return find(texture, scale, false, part, true);
}

TextureRegion TextureCache::find(const Texture& texture, float scale, bool repeats, const Rect& part, bool mayCut) {
    const float smallest = 8 / std::max(texture.Size().x, texture.Size().y);
    const float wanted = std::min(scale > smallest ? scale : smallest, largestScale(texture));
    Raster* best = nullptr;
    bool isGrowing = false;
    for (auto [entry, end] = rasters.equal_range(texture.InstanceID()); entry != end; ++entry) {
        Raster& raster = entry->second;
        if (raster.repeats != repeats || !holds(raster.shown, part)) continue;
        isGrowing |= raster.scale < wanted && raster.scale > wanted / 2 && raster.lastUse == frame - 1;
        if (serves(raster.scale, wanted) && (!best || raster.scale < best->scale)) best = &raster;
    }
    if (!best) {
        // What is growing on the screen gets room to grow, or it would be rasterised in every frame.
        const float chosen = std::min(wanted * (isGrowing ? 1.4F : 1), largestScale(texture));
        Raster raster{.source = texture, .scale = chosen, .repeats = repeats, .region = White()};
        raster.size = texture.SizeAt(chosen);
        if (mayCut && texture.IsVector()) cut(raster, texture, part);
        if (painting && texture.IsVector()) {
            raster.job = startJob(raster);
        } else {
            place(raster, *rasteriseOrLog(raster));
        }
        raster.lastPaint = paints;
        best = &rasters.emplace(texture.InstanceID(), std::move(raster))->second;
    }
    best->lastUse = frame;
    if (!best->own) noteAsked(best->atlasPixels, best->lastPaint);
    return partOf(best->region, best->shown, part);
}

void TextureCache::cut(Raster& raster, const Texture& texture, const Rect& part) {
    // A margin of the whole's pixels around the part, so that filtering at its edges reads what it would in the whole.
    constexpr int margin = 2;
    const Vector2Int whole = raster.size;
    const int left = std::max(0, static_cast<int>(std::floor(part.x * whole.x)) - margin);
    const int top = std::max(0, static_cast<int>(std::floor(part.y * whole.y)) - margin);
    const int right = std::min(whole.x, static_cast<int>(std::ceil(part.XMax() * whole.x)) + margin);
    const int bottom = std::min(whole.y, static_cast<int>(std::ceil(part.YMax() * whole.y)) + margin);
    const Vector2Int size(right - left, bottom - top);
    if (size.x <= 0 || size.y <= 0 ||
        static_cast<float>(size.x) * static_cast<float>(size.y) > 0.95F * static_cast<float>(whole.x) * whole.y) {
        return;
    }
    // The rasteriser scales the whole document as it fits its size, so the part is cut where the whole's pixels lie.
    const float pixelsPerUnit = std::min(whole.x / texture.Size().x, whole.y / texture.Size().y);
    std::optional<std::string> document =
        Picture::SvgPart(texture.Document(),
                         {left / pixelsPerUnit, top / pixelsPerUnit, size.x / pixelsPerUnit, size.y / pixelsPerUnit});
    if (!document) return;
    raster.partDocument = std::move(*document);
    raster.wholeSize = whole;
    raster.size = size;
    raster.shown = {static_cast<float>(left) / whole.x, static_cast<float>(top) / whole.y,
                    static_cast<float>(size.x) / whole.x, static_cast<float>(size.y) / whole.y};
}

TextureCache::Glyph TextureCache::FindGlyph(std::uint64_t key, FunctionRef<GlyphPicture()> rasterise) {
    if (const auto found = glyphs.find(key); found != glyphs.end()) {
        noteAsked(found->second.atlasPixels, found->second.lastPaint);
        return found->second.glyph;
    }
    const GlyphPicture glyph = rasterise();
    const Rect area = Rect::FromMinMax(glyph.offset, glyph.offset + Vector2(glyph.picture.Size()));
    KeptGlyph& kept = glyphs[key] = {.glyph = {White(), area}, .lastPaint = paints};
    if (!area.IsEmpty()) {
        kept.glyph.region = addToAtlas(glyph.picture, glyphMargin);
        kept.atlasPixels = Atlas::Footprint(glyph.picture.Size(), glyphMargin);
    }
    return kept.glyph;
}

void TextureCache::noteAsked(long long atlasPixels, int& lastPaint) {
    if (std::exchange(lastPaint, paints) != paints) askedOfAtlas += atlasPixels;
}

void TextureCache::PaintFrame(FunctionRef<void()> paint) {
    ++frame;
    paintAll(paint);
    const auto doubled = [](Vector2Int size) {
        (size.y > size.x ? size.x : size.y) *= 2;
        return size;
    };
    const auto fits = [](Vector2Int size, long long pixels) {
        return static_cast<float>(size.x) * static_cast<float>(size.y) >= static_cast<float>(pixels) * rowSlack;
    };
    // A full atlas first sheds what earlier frames left in it, and grows only when this frame alone fills it: at once
    // to a size that holds all that the frame asked for, so that a busy screen after a quiet one is painted twice, not
    // once for each doubling.
    for (Vector2Int size = atlas->Size(); atlasIsFull && size.x <= largestAtlas; size = doubled(size)) {
        while (!fits(size, askedOfAtlas) && doubled(size).x <= largestAtlas) size = doubled(size);
        restartAtlas(size);
        paintAll(paint);
    }
    freeUnused();
    giveBackFreedMemory();
    noteFirstScreen();
}

void TextureCache::noteFirstScreen() {
    if (firstScreenEnded) return;
    if (Time::RealSinceStart() < firstScreenSeconds) {
        pictures.ListFirstScreen();
        return;
    }
    pictures.EndFirstScreen();
    firstScreenEnded = true;
}

void TextureCache::paintAll(FunctionRef<void()> paint) {
    ++paints;
    askedOfAtlas = 0;
    painting = true;
    paint();
    painting = false;
    if (finishJobs()) paint();
}

TextureCache::Job TextureCache::startJob(const Raster& raster) {
    Job job{.asked = ++jobsStarted, .ownTexture = hasOwnTexture(raster.size, raster.repeats)};
    // The worker keeps its own copies, for the texture may go while it draws. A kept picture that has a texture of its
    // own goes there from its file a band at a time.
    std::string document(raster.partDocument.empty() ? raster.source->Document() : raster.partDocument);
    job.worker = Worker::Start([found = job.found, pictures = pictures, document = std::move(document),
                                size = raster.size, leaveKeptInFile = job.ownTexture](std::stop_token) {
        *found = pictures.Find(document, size, leaveKeptInFile);
    });
    return job;
}

bool TextureCache::finishJobs() {
    std::vector<Raster*> pending;
    for (auto& [id, raster] : rasters) {
        if (raster.job) pending.push_back(&raster);
    }
    if (pending.empty()) return false;
    std::ranges::sort(pending, {}, [](const Raster* raster) { return raster->job->asked; });
    // A picture with a texture of its own goes to the device as soon as it is there, so that their copies in memory
    // are not all held at once. The atlas takes its pictures in the order in which they were asked for, so that where
    // each lands, and with it when the atlas is full and which sizes of a picture are kept, is the same in every run.
    while (!pending.empty()) {
        std::vector<Raster*> left;
        bool atlasTurn = true;
        for (Raster* raster : pending) {
            const Job& job = *raster->job;
            if (job.worker->IsDone() && (job.ownTexture || atlasTurn)) {
                finishJob(*raster);
                continue;
            }
            atlasTurn &= job.ownTexture;
            left.push_back(raster);
        }
        if (left.size() == pending.size()) left.front()->job->worker->Join();
        pending = std::move(left);
    }
    return true;
}

void TextureCache::finishJob(Raster& raster) {
    const Job job = *std::exchange(raster.job, std::nullopt);
    job.worker->Join();
    try {
        if (const std::exception_ptr error = job.worker->Error()) std::rethrow_exception(error);
        if (job.found->unread) {
            // A new entry is put in its place once the device has it.
            if (placeKept(raster, *job.found->unread)) pictures.Keep(std::move(*job.found));
            return;
        }
        place(raster, *pictures.Keep(std::move(*job.found)));
    } catch (const Exception& error) {
        Log::Error("Cannot draw the picture \"" + raster.source->Name() + "\": " + error.Message());
        place(raster, Picture({1, 1}));
    }
}

long long TextureCache::DevicePixels() const {
    const auto pixels = [](Vector2Int size) { return static_cast<long long>(size.x) * size.y; };
    long long total = pixels(atlas->Size());
    for (const auto& [id, raster] : rasters) total += raster.own ? pixels(raster.own->Size()) : 0;
    return total;
}

void TextureCache::fitShown(Raster& raster, Vector2Int drawn) {
    // The rasteriser rounds a part's size up, so it may come a pixel larger, and reach that much further into the
    // whole. A picture that could not be drawn stands for the part as asked.
    const Vector2Int off = glm::abs(drawn - raster.size);
    if (raster.partDocument.empty() || std::max(off.x, off.y) > 1) return;
    raster.shown.width = static_cast<float>(drawn.x) / raster.wholeSize.x;
    raster.shown.height = static_cast<float>(drawn.y) / raster.wholeSize.y;
}

void TextureCache::place(Raster& raster, const Picture& picture) {
    fitShown(raster, picture.Size());
    if (!hasOwnTexture(picture.Size(), raster.repeats)) {
        raster.region = addToAtlas(picture, pictureMargin);
        raster.atlasPixels = Atlas::Footprint(picture.Size(), pictureMargin);
        return;
    }
    raster.own = std::make_unique<GpuTexture>(picture.Size(), raster.repeats);
    raster.own->Write({0, 0}, picture);
    raster.region = {raster.own->Name(), {0, 0, 1, 1}};
}

bool TextureCache::placeKept(Raster& raster, const PictureCache::Unread& entry) {
    fitShown(raster, entry.size);
    raster.own = std::make_unique<GpuTexture>(entry.size, raster.repeats);
    raster.region = {raster.own->Name(), {0, 0, 1, 1}};
    const bool whole = PictureCache::ReadInBands(
        entry, [&](int top, std::span<Color32> rows) { raster.own->WriteRows({0, top}, entry.size.x, rows); });
    // Changed since the worker checked it, so it is drawn again, and kept anew.
    if (!whole && raster.source) place(raster, *rasteriseOrLog(raster));
    return whole;
}

TextureRegion TextureCache::addToAtlas(const Picture& picture, int margin) {
    askedOfAtlas += Atlas::Footprint(picture.Size(), margin);
    const std::optional<TextureRegion> region = atlas->Add(picture, margin);
    atlasIsFull |= !region;
    return region.value_or(White());
}

std::shared_ptr<const Picture> TextureCache::rasteriseOrLog(const Raster& raster) {
    const Texture& texture = *raster.source;
    try {
        if (!texture.IsVector()) return std::make_shared<const Picture>(texture.Rasterise(raster.scale));
        return pictures.RasteriseSvg(raster.partDocument.empty() ? texture.Document() : raster.partDocument,
                                     raster.size);
    } catch (const Exception& error) {
        Log::Error("Cannot draw the picture \"" + texture.Name() + "\": " + error.Message());
        return std::make_shared<const Picture>(Vector2Int(1, 1));
    }
}

void TextureCache::restartAtlas(Vector2Int size) {
    glyphs.clear();
    std::erase_if(rasters, [](const auto& entry) { return !entry.second.own; });
    if (size == atlas->Size()) {
        atlas->Clear();
    } else {
        atlas.reset();
        atlas = std::make_unique<Atlas>(size);
        letGo = true;
    }
    atlasIsFull = false;
}

void TextureCache::freeUnused() {
    std::erase_if(rasters, [this](const auto& entry) {
        const bool gone = !entry.second.source;
        letGo |= gone && entry.second.own;
        return gone;
    });
    std::vector<decltype(rasters)::iterator> unused;
    for (auto entry = rasters.begin(); entry != rasters.end(); ++entry) {
        if (entry->second.own && entry->second.lastUse != frame) unused.push_back(entry);
    }
    std::ranges::sort(unused, std::greater(), [](const auto& entry) { return entry->second.lastUse; });
    int room = sparePixels;
    for (const auto& entry : unused) {
        const int pixels = entry->second.own->Size().x * entry->second.own->Size().y;
        if (pixels <= room) {
            room -= pixels;
        } else {
            rasters.erase(entry);
            letGo = true;
        }
    }
}

void TextureCache::giveBackFreedMemory() {
    // The driver frees a texture's pixels into the heap, where cards that come and go at many sizes leave holes
    // between what lives on; the allocator hands those pages back to the system only when asked.
    if (!std::exchange(letGo, false)) return;
    malloc_trim(0);
    ++timesMemoryGivenBack;
}

}  // namespace kvr::engine
