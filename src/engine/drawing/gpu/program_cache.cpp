/*
 * Stores each linked program in a file named by the hash of the driver and the sources, behind a
 * header that lets a reader check it. Finding compares every checked field before it hands out the
 * bytes, and answers nothing on any mismatch. Both ways of keeping build the same entry and differ
 * only in the thread that writes it. Failed reads and writes end here as a miss, never as an
 * error.
 */
#include "engine/drawing/gpu/program_cache.h"

#include <array>
#include <cstring>

#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"
#include "engine/files/files.h"
#include "engine/routines/worker.h"

namespace kvr::engine {
namespace {

constexpr std::array<char, 8> Magic{'N', 'C', 'P', 'R', 'O', 'G', '0', '1'};

/// Native byte order: the files never leave the machine that wrote them.
struct Header {
    std::array<char, 8> magic = Magic;
    /// That of the entry's driver and sources, as its file is named.
    std::array<char, 32> key{};
    std::uint32_t format = 0;
    std::uint32_t size = 0;
    std::uint32_t checksum = 0;
    std::uint32_t reserved = 0;
};
// 8 + 32 + 4 * 4 bytes: no padding, so the header can be copied to and from a file as it stands.
static_assert(sizeof(Header) == 56);

}  // namespace

ProgramCache::ProgramCache(std::filesystem::path folder, std::string driver)
    : folder(std::move(folder)), driver(std::move(driver)) {
    // The parameter of the same name has been moved from, hence `this->`.
    Files::RemoveUnfinishedWrites(this->folder);
}

std::optional<ProgramCache::Binary> ProgramCache::Find(std::string_view sources) const {
    const std::string key = keyOf(sources);
    std::string entry;
    try {
        entry = Files::ReadAll(folder / ToHex(key));
    } catch (const IOException&) {
        return std::nullopt;
    }
    Header header;
    // Too short to hold a header, which the copy below would read past.
    if (entry.size() < sizeof header) return std::nullopt;
    std::memcpy(&header, entry.data(), sizeof header);
    const std::string_view bytes = std::string_view(entry).substr(sizeof header);
    // The key in the header is the raw hash, not the hexadecimal form of the file's name. The size
    // catches a file cut short or grown, the checksum one with changed bytes.
    const bool whole = header.magic == Magic && std::string_view(header.key.data(), header.key.size()) == key &&
                       header.size == bytes.size() && Crc32(bytes) == header.checksum;
    if (!whole) return std::nullopt;
    return Binary{.format = header.format, .bytes = std::string(bytes)};
}

void ProgramCache::Keep(std::string_view sources, Binary binary) const {
    const std::string key = keyOf(sources);
    // The path and the finished entry are captured by value, so the worker needs neither this
    // cache nor the caller's arguments.
    Worker::Start([path = folder / ToHex(key), entry = entryOf(key, binary)](std::stop_token) { write(path, entry); });
}

void ProgramCache::Write(std::string_view sources, const Binary& binary) const {
    const std::string key = keyOf(sources);
    write(folder / ToHex(key), entryOf(key, binary));
}

std::string ProgramCache::entryOf(const std::string& key, const Binary& binary) {
    Header header{.format = binary.format,
                  .size = static_cast<std::uint32_t>(binary.bytes.size()),
                  .checksum = Crc32(binary.bytes)};
    // Reads 32 bytes, so `key` must be a whole SHA-256 hash.
    std::memcpy(header.key.data(), key.data(), header.key.size());
    std::string entry(reinterpret_cast<const char*>(&header), sizeof header);
    return entry += binary.bytes;
}

void ProgramCache::write(const std::filesystem::path& path, std::string_view entry) {
    try {
        Files::CreateFolder(path.parent_path());
        Files::WriteAtomically(path, entry);
    } catch (const IOException&) {
        // Compiled afresh in the next run.
    }
}

// Without the separator, driver "ab" with sources "c" would get the same key as driver "a" with
// sources "bc".
std::string ProgramCache::keyOf(std::string_view sources) const {
    Hasher hasher(HashAlgorithm::Sha256);
    hasher.Add(driver);
    // A separator, so that no driver's name can run on into the sources.
    hasher.Add(std::string_view("\0", 1));
    hasher.Add(sources);
    return hasher.Finish();
}

}  // namespace kvr::engine
