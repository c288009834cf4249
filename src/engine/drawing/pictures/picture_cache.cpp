#include "engine/drawing/pictures/picture_cache.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

#include <fmt/core.h>

#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"
#include "engine/files/files.h"
#include "engine/routines/worker.h"

namespace kvr::engine {
namespace {

constexpr std::array<char, 8> Magic{'N', 'C', 'P', 'I', 'C', 'T', '0', '1'};

/// Native byte order: the files never leave the machine that wrote them.
struct Header {
    std::array<char, 8> magic = Magic;
    /// That of the entry's document, size and rasteriser, as its file is named.
    std::array<char, 32> key{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t checksum = 0;
    std::uint32_t reserved = 0;
};
static_assert(sizeof(Header) == 56);

std::string keyOf(std::string_view document, Vector2Int size) {
    Hasher hasher(HashAlgorithm::Sha256);
    hasher.Add(Picture::SvgRasteriserVersion());
    hasher.Add(fmt::format("{}x{}", size.x, size.y));
    hasher.Add(document);
    return hasher.Finish();
}

std::string_view bytesOf(std::span<const Color32> pixels) {
    return {reinterpret_cast<const char*>(pixels.data()), pixels.size_bytes()};
}

std::optional<Picture> read(const std::filesystem::path& path, std::string_view key, Vector2Int size) {
    std::ifstream file(path, std::ios::binary);
    Header header;
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    const bool matches = header.magic == Magic && std::string_view(header.key.data(), header.key.size()) == key &&
                         header.width == static_cast<std::uint32_t>(size.x) &&
                         header.height == static_cast<std::uint32_t>(size.y);
    if (!matches) return std::nullopt;
    Picture picture(size);
    const std::span<Color32> pixels = picture.Pixels();
    if (!file.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size_bytes())) ||
        file.peek() != std::ifstream::traits_type::eof() || Crc32(bytesOf(pixels)) != header.checksum)
        return std::nullopt;
    return picture;
}

void write(const std::filesystem::path& path, std::string_view key, const Picture& picture) {
    Header header{.width = static_cast<std::uint32_t>(picture.Width()),
                  .height = static_cast<std::uint32_t>(picture.Height()),
                  .checksum = Crc32(bytesOf(picture.Pixels()))};
    std::memcpy(header.key.data(), key.data(), header.key.size());
    Files::CreateFolder(path.parent_path());
    Files::WriteAtomically(
        path, {std::string_view(reinterpret_cast<const char*>(&header), sizeof header), bytesOf(picture.Pixels())});
}

}  // namespace

PictureCache::PictureCache(std::filesystem::path folder) : folder(std::move(folder)) {
    Files::RemoveUnfinishedWrites(this->folder);
}

std::shared_ptr<const Picture> PictureCache::RasteriseSvg(std::string_view document, Vector2Int size) {
    return Keep(Find(document, size));
}

PictureCache::Found PictureCache::Find(std::string_view document, Vector2Int size) const {
    std::string key = keyOf(document, size);
    std::filesystem::path path = folder / ToHex(key);
    if (std::optional<Picture> kept = read(path, key, size)) {
        return {std::make_shared<Picture>(std::move(*kept)), {}, {}};
    }
    return {std::make_shared<Picture>(Picture::RasteriseSvg(document, size)), std::move(key), std::move(path)};
}

std::shared_ptr<const Picture> PictureCache::Keep(Found found) {
    if (found.newKey.empty()) return std::move(found.picture);
    Worker::Start([path = std::move(found.path), key = std::move(found.newKey),
                   picture = std::shared_ptr<const Picture>(found.picture)](std::stop_token) {
        try {
            write(path, key, *picture);
        } catch (const IOException&) {
            // Drawn afresh in the next run.
        }
    });
    return std::move(found.picture);
}

}  // namespace kvr::engine
