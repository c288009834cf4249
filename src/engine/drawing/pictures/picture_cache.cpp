#include "engine/drawing/pictures/picture_cache.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <ranges>
#include <unordered_map>
#include <vector>

#include <fmt/core.h>

#include "engine/base/exceptions.h"
#include "engine/base/scope_guard.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"
#include "engine/files/files.h"
#include "engine/routines/worker.h"

namespace kvr::engine {
namespace {

constexpr std::array<char, 8> Magic{'N', 'C', 'P', 'I', 'C', 'T', '0', '1'};
/// Beside the folder, the names of the entries that the last run's first screen asked for, one a line.
std::filesystem::path firstScreenList(const std::filesystem::path& folder) {
    return folder.parent_path() / (folder.filename().string() + "-first-screen");
}
constexpr std::size_t MostListed = 64;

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

using UseRows = FunctionRef<void(int top, std::span<Color32> rows)>;

/// Hands the entry's pixels to `use` as they are read into `buffer`, as many whole rows at a time as it holds, and
/// tells whether the whole entry was sound. The checksum covers all the rows, so `use` may see some of a damaged one.
bool readRows(const std::filesystem::path& path, std::string_view key, Vector2Int size, std::span<Color32> buffer,
              UseRows use) {
    std::ifstream file(path, std::ios::binary);
    Header header;
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    const bool matches = header.magic == Magic && std::string_view(header.key.data(), header.key.size()) == key &&
                         header.width == static_cast<std::uint32_t>(size.x) &&
                         header.height == static_cast<std::uint32_t>(size.y);
    if (!matches) return false;
    const int rowsPerBand = std::max<int>(1, static_cast<int>(buffer.size() / std::max(1, size.x)));
    std::uint32_t checksum = 0;
    for (int top = 0; top < size.y; top += rowsPerBand) {
        const std::span<Color32> rows =
            buffer.first(static_cast<std::size_t>(std::min(rowsPerBand, size.y - top)) * size.x);
        if (!file.read(reinterpret_cast<char*>(rows.data()), static_cast<std::streamsize>(rows.size_bytes()))) {
            return false;
        }
        checksum = Crc32(bytesOf(rows), checksum);
        use(top, rows);
    }
    return file.peek() == std::ifstream::traits_type::eof() && checksum == header.checksum;
}

/// Enough for a band of rows, and small enough that no picture is held twice.
std::vector<Color32> bandBuffer(Vector2Int size) {
    constexpr std::size_t bandPixels = 1 << 16;
    return std::vector<Color32>(std::max<std::size_t>(bandPixels, size.x));
}

std::optional<Picture> read(const std::filesystem::path& path, std::string_view key, Vector2Int size) {
    Picture picture(size);
    if (!readRows(path, key, size, picture.Pixels(), [](int, std::span<Color32>) {})) return std::nullopt;
    return picture;
}

/// An entry's file name: the hexadecimal digits of its key, and nothing that could lead out of the folder.
bool isEntryName(std::string_view name) {
    return name.size() == 64 && name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::vector<std::string> listedIn(const std::filesystem::path& list) {
    std::string text;
    try {
        text = Files::ReadAll(list);
    } catch (const IOException&) {
        return {};
    }
    std::vector<std::string> names;
    for (std::size_t start = 0; start < text.size() && names.size() < MostListed;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (const std::string_view name(text.data() + start, end - start); isEntryName(name)) names.emplace_back(name);
        start = end + 1;
    }
    return names;
}

bool isSound(const std::filesystem::path& path, std::string_view key, Vector2Int size) {
    std::vector<Color32> band = bandBuffer(size);
    return readRows(path, key, size, band, [](int, std::span<Color32>) {});
}

/// An entry's time of last use is that of its file, for the trimming of the folder.
void noteUse(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), error);
}

/// Removes the entries least recently used until those left take at most `mostBytes`, sparing the `listed` ones.
void trim(const std::filesystem::path& folder, std::uintmax_t mostBytes, const std::vector<std::string>& listed) {
    struct Entry {
        std::filesystem::path path;
        std::uintmax_t bytes;
        std::filesystem::file_time_type used;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator at(folder, error), end; !error && at != end; at.increment(error)) {
        const std::string name = at->path().filename().string();
        std::error_code unknown;
        const std::uintmax_t bytes = at->file_size(unknown);
        if (unknown || !isEntryName(name)) continue;
        total += bytes;
        if (std::ranges::find(listed, name) == listed.end()) {
            entries.push_back({at->path(), bytes, at->last_write_time(unknown)});
        }
    }
    if (total <= mostBytes) return;
    std::ranges::sort(entries, {}, &Entry::used);
    for (const Entry& entry : entries) {
        if (total <= mostBytes) break;
        if (std::filesystem::remove(entry.path, error)) total -= entry.bytes;
    }
}

/// A listed entry, read ahead.
struct Listed {
    std::string key;
    Vector2Int size;
    /// None for a picture larger than a band, which is only checked: it goes to the device from its file.
    std::optional<Picture> picture;
};

/// The entry in the file, whatever its key and size, once the file's name and checksum vouch for it.
std::optional<Listed> readListed(const std::filesystem::path& path) {
    Header header;
    if (!std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header)) return {};
    std::string key(header.key.data(), header.key.size());
    if (header.magic != Magic || ToHex(key) != path.filename().string()) return {};
    if (header.width > Picture::MaxSide || header.height > Picture::MaxSide) return {};
    const Vector2Int size{static_cast<int>(header.width), static_cast<int>(header.height)};
    if (static_cast<std::size_t>(size.x) * size.y > bandBuffer(size).size()) {
        if (!isSound(path, key, size)) return {};
        return Listed{std::move(key), size, std::nullopt};
    }
    std::optional<Picture> picture = read(path, key, size);
    if (!picture) return {};
    return Listed{std::move(key), size, std::move(picture)};
}

/// Starts writing an entry drawn in `bands`, which need not be joined first.
Files::UnfinishedWrite startWriting(const std::filesystem::path& path, std::string_view key, Vector2Int size,
                                    std::span<const std::span<Color32>> bands) {
    Header header{.width = static_cast<std::uint32_t>(size.x), .height = static_cast<std::uint32_t>(size.y)};
    std::memcpy(header.key.data(), key.data(), header.key.size());
    std::vector<std::string_view> pieces{std::string_view(reinterpret_cast<const char*>(&header), sizeof header)};
    for (const std::span<Color32> band : bands) {
        header.checksum = Crc32(bytesOf(band), header.checksum);
        pieces.push_back(bytesOf(band));
    }
    Files::CreateFolder(path.parent_path());
    return Files::UnfinishedWrite(path, pieces);
}

/// A new picture that has a texture of its own goes to its file as it was drawn, and to the device from there, so
/// that it is held once while it is drawn and not at all while it goes to the device.
PictureCache::Found drawIntoFile(std::string_view document, Vector2Int size, std::string key,
                                 std::filesystem::path path) {
    PictureCache::Found found;
    Picture::RasteriseSvgInBands(document, size, [&](Vector2Int drawn, std::span<const std::span<Color32>> bands) {
        try {
            found.unfinished = std::make_shared<Files::UnfinishedWrite>(startWriting(path, key, drawn, bands));
            found.unread = PictureCache::Unread{found.unfinished->Temporary(), key, drawn};
            return;
        } catch (const IOException&) {
            // Held in memory instead; the next run draws it afresh.
        }
        auto picture = std::make_shared<Picture>(drawn);
        std::span<Color32> rest = picture->Pixels();
        for (const std::span<Color32> band : bands) {
            std::ranges::copy(band, rest.begin());
            rest = rest.subspan(band.size());
        }
        found.picture = std::move(picture);
    });
    return found;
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

/// What the cache reads ahead for the first screen, and what that screen asks for.
struct PictureCache::Shelf {
    std::mutex mutex;
    std::condition_variable filled;
    bool filling = false;
    /// By key, until asked for.
    std::unordered_map<std::string, std::shared_ptr<Picture>> pictures;
    /// The keys of the large ones, which were only checked, until asked for.
    std::vector<std::string> checked;
    /// The names that the list holds, as read and as last written.
    std::vector<std::string> listed;
    /// The names of what the first screen has asked for, while it lasts.
    std::optional<std::vector<std::string>> asked = std::vector<std::string>();
    /// Main thread only.
    std::shared_ptr<Worker> listWriter;
};

PictureCache::PictureCache(std::filesystem::path folder, std::uintmax_t mostBytes)
    : folder(std::move(folder)), shelf(std::make_shared<Shelf>()) {
    Files::RemoveUnfinishedWrites(this->folder);
    // The list's own, beside the folder.
    Files::RemoveUnfinishedWrites(firstScreenList(this->folder).parent_path());
    // The list is short, and read at once, so that a first launch, which has none, never waits for a worker.
    shelf->listed = listedIn(firstScreenList(this->folder));
    Worker::Start([folder = this->folder, mostBytes, listed = shelf->listed](std::stop_token) {
        try {
            trim(folder, mostBytes, listed);
        } catch (const std::exception&) {
            // Tried again at the next launch.
        }
    });
    shelf->filling = !shelf->listed.empty();
    if (!shelf->filling) return;
    Worker::Start([folder = this->folder, shelf = shelf, listed = shelf->listed](std::stop_token) {
        std::unordered_map<std::string, std::shared_ptr<Picture>> pictures;
        std::vector<std::string> checked;
        const ScopeGuard done([&] {
            const std::scoped_lock lock(shelf->mutex);
            shelf->pictures = std::move(pictures);
            shelf->checked = std::move(checked);
            shelf->filling = false;
            shelf->filled.notify_all();
        });
        for (const std::string& name : listed) {
            try {
                noteUse(folder / name);
                std::optional<Listed> entry = readListed(folder / name);
                if (entry && entry->picture) {
                    pictures.emplace(std::move(entry->key), std::make_shared<Picture>(std::move(*entry->picture)));
                } else if (entry) {
                    checked.push_back(std::move(entry->key));
                }
            } catch (const Exception&) {
                // Drawn or read again when it is asked for.
            }
        }
    });
}

std::shared_ptr<const Picture> PictureCache::RasteriseSvg(std::string_view document, Vector2Int size) {
    return Keep(Find(document, size));
}

PictureCache::Found PictureCache::Find(std::string_view document, Vector2Int size, bool leaveKeptInFile) const {
    std::string key = keyOf(document, size);
    std::string name = ToHex(key);
    {
        std::unique_lock lock(shelf->mutex);
        shelf->filled.wait(lock, [this] { return !shelf->filling; });
        if (shelf->asked && std::ranges::find(*shelf->asked, name) == shelf->asked->end())
            shelf->asked->push_back(name);
        if (const auto found = shelf->pictures.find(key); found != shelf->pictures.end()) {
            Found read{std::move(found->second), {}, {}};
            shelf->pictures.erase(found);
            return read;
        }
        if (const auto found = std::ranges::find(shelf->checked, key);
            leaveKeptInFile && found != shelf->checked.end()) {
            shelf->checked.erase(found);
            return {.unread = Unread{folder / name, std::move(key), size}};
        }
    }
    std::filesystem::path path = folder / name;
    if (leaveKeptInFile && isSound(path, key, size)) {
        noteUse(path);
        return {.unread = Unread{std::move(path), std::move(key), size}};
    }
    if (leaveKeptInFile) return drawIntoFile(document, size, std::move(key), std::move(path));
    if (std::optional<Picture> kept = read(path, key, size)) {
        noteUse(path);
        return {std::make_shared<const Picture>(std::move(*kept)), {}, {}};
    }
    return {std::make_shared<const Picture>(Picture::RasteriseSvg(document, size)), std::move(key), std::move(path)};
}

bool PictureCache::ReadInBands(const Unread& entry, FunctionRef<void(int top, std::span<Color32> rows)> use) {
    std::vector<Color32> band = bandBuffer(entry.size);
    return readRows(entry.path, entry.key, entry.size, band, use);
}

std::shared_ptr<const Picture> PictureCache::Keep(Found found) {
    if (found.unfinished) {
        Worker::Start([write = std::move(found.unfinished)](std::stop_token) {
            try {
                write->Finish();
            } catch (const IOException&) {
                // Drawn afresh in the next run.
            }
        });
    }
    if (found.newKey.empty()) return std::move(found.picture);
    Worker::Start(
        [path = std::move(found.path), key = std::move(found.newKey), picture = found.picture](std::stop_token) {
            try {
                write(path, key, *picture);
            } catch (const IOException&) {
                // Drawn afresh in the next run.
            }
        });
    return std::move(found.picture);
}

void PictureCache::ListFirstScreen() {
    if (shelf->listWriter && !shelf->listWriter->IsDone()) return;
    std::string text;
    {
        const std::scoped_lock lock(shelf->mutex);
        // What is listed and not yet asked for may still be; the list changes when something new is asked for.
        const auto isListed = [&](const std::string& name) { return std::ranges::count(shelf->listed, name) > 0; };
        if (shelf->filling || !shelf->asked || std::ranges::all_of(*shelf->asked, isListed)) return;
        shelf->listed = *shelf->asked;
        for (const std::string& name : shelf->listed | std::views::take(MostListed)) (text += name) += '\n';
    }
    shelf->listWriter = Worker::Start([path = firstScreenList(folder), text = std::move(text)](std::stop_token) {
        try {
            Files::CreateFolder(path.parent_path());
            Files::WriteAtomically(path, text);
        } catch (const IOException&) {
            // The next run reads nothing ahead.
        }
    });
}

void PictureCache::EndFirstScreen() {
    const std::scoped_lock lock(shelf->mutex);
    shelf->asked.reset();
    shelf->pictures.clear();
    shelf->checked.clear();
}

}  // namespace kvr::engine
