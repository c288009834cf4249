/*
 * Serves an asset library's files either from folders on disk or from a zip held in memory. The
 * folder form looks at the disk again on each call, while the zip form unpacks its entries in the
 * constructor and afterwards answers from a map. Both rely on StaysInside: folders test the path
 * of each lookup, zips test each entry's name while unpacking. The two classes are local to this
 * file, so callers get them through the factories near the end.
 */
#include "engine/assets/asset_files.h"

#include <fmt/core.h>
#include <zip.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/base/exceptions.h"
#include "engine/base/loaded_library.h"
#include "engine/files/files.h"

namespace kvr::engine {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void throwMissing(const std::string& path) {
    throw FileNotFoundException(fmt::format("There is no asset file \"{}\".", path));
}

class FolderFiles final : public AssetFiles {
public:
    explicit FolderFiles(std::vector<fs::path> folders) : folders(std::move(folders)) {}

    bool Contains(const std::string& path) const override { return locate(path).has_value(); }

    std::string Read(const std::string& path) const override {
        if (const auto file = locate(path)) return Files::ReadAll(*file);
        throwMissing(path);
    }

    std::vector<std::string> List(const std::string& folder) const override {
        if (!folder.empty() && !StaysInside(folder)) return {};
        // The set sorts the paths and drops duplicates: a file that exists below two roots is
        // listed once, and Read then gives the first root's copy.
        std::set<std::string> paths;
        for (const fs::path& root : folders) {
            // With an error code, a root that lacks the folder gives an empty iteration instead of
            // an exception, so the other roots are still listed.
            std::error_code missing;
            for (const auto& entry : fs::recursive_directory_iterator(root / folder, missing)) {
                // Paths are relative to the root and not to the folder asked for, so that Read
                // accepts them as they are: listing "cards" gives "cards/ace.png".
                if (entry.is_regular_file()) paths.insert(entry.path().lexically_relative(root).generic_string());
            }
        }
        return {paths.begin(), paths.end()};
    }

private:
    // The first folder that holds the path wins, so an earlier folder hides files of the same path
    // in later ones. A refused path looks the same to callers as a missing file.
    std::optional<fs::path> locate(const std::string& path) const {
        if (!StaysInside(path)) return std::nullopt;
        std::error_code missing;
        for (const fs::path& root : folders) {
            if (fs::is_regular_file(root / path, missing)) return root / path;
        }
        return std::nullopt;
    }

    std::vector<fs::path> folders;
};

/// libzip and its own decompressors. Bundles are read only when content is downloaded, which no launch waits for, so
/// the library is loaded when the first bundle is opened, and stays loaded.
struct ZipLibrary {
    decltype(&zip_source_buffer_create) sourceFromBuffer;
    decltype(&zip_source_free) freeSource;
    decltype(&zip_open_from_source) openFromSource;
    decltype(&zip_discard) discard;
    decltype(&zip_get_num_entries) entryCount;
    decltype(&zip_stat_index) stat;
    decltype(&zip_fopen_index) openEntry;
    decltype(&zip_fread) read;
    decltype(&zip_fclose) closeEntry;

    /// Throws `NotSupportedException` when the library or one of its functions is missing; the next call tries again.
    static const ZipLibrary& Get() {
        // A static whose initialiser throws stays uninitialised, which is what lets a later call
        // try again. After a success, load does not run again.
        static const ZipLibrary library = load();
        return library;
    }

private:
    static ZipLibrary load() {
        LoadedLibrary library("libzip.so.4");
        ZipLibrary functions{};
        const bool found =
            library.Find(functions.sourceFromBuffer, "zip_source_buffer_create") &&
            library.Find(functions.freeSource, "zip_source_free") &&
            library.Find(functions.openFromSource, "zip_open_from_source") &&
            library.Find(functions.discard, "zip_discard") &&
            library.Find(functions.entryCount, "zip_get_num_entries") &&
            library.Find(functions.stat, "zip_stat_index") && library.Find(functions.openEntry, "zip_fopen_index") &&
            library.Find(functions.read, "zip_fread") && library.Find(functions.closeEntry, "zip_fclose");
        if (!found) throw NotSupportedException("The bundle library cannot be loaded: " + library.Error());
        return functions;
    }
};

class ZipFiles final : public AssetFiles {
public:
    // The bytes must stay valid only until the constructor returns, because the contents are
    // copied out and the archive is discarded at its end. One bad entry makes the whole
    // construction throw, so no half-read bundle exists.
    explicit ZipFiles(std::string_view bytes) : zip(ZipLibrary::Get()) {
        const auto archive = open(bytes);
        const zip_int64_t count = zip.entryCount(archive.get(), 0);
        if (count > maxEntries) throw FormatException("The bundle has too many files.");
        for (zip_int64_t index = 0; index < count; ++index) unpack(archive.get(), index);
    }

    bool Contains(const std::string& path) const override { return files.contains(path); }

    std::string Read(const std::string& path) const override {
        // Without this test a missing path would surface as the map's std::out_of_range instead of
        // the file exception that callers expect.
        if (!Contains(path)) throwMissing(path);
        return files.at(path);
    }

    std::vector<std::string> List(const std::string& folder) const override {
        std::vector<std::string> paths;
        for (const auto& [path, content] : files) {
            // The added slash keeps the folder "cards" from matching "cards2/ace.png". The map's
            // order already sorts the result.
            if (folder.empty() || path.starts_with(folder + "/")) paths.push_back(path);
        }
        return paths;
    }

private:
    static constexpr zip_int64_t maxEntries = 20'000;

    // An opened archive owns its source, so discarding the archive releases both. When opening
    // fails the source still belongs to the caller and has to be freed here. Empty input skips
    // both steps and ends in the same exception.
    std::unique_ptr<zip_t, void (*)(zip_t*)> open(std::string_view bytes) const {
        zip_source_t* source = bytes.empty() ? nullptr : zip.sourceFromBuffer(bytes.data(), bytes.size(), 0, nullptr);
        zip_t* archive = source ? zip.openFromSource(source, ZIP_RDONLY, nullptr) : nullptr;
        if (archive) return {archive, zip.discard};
        if (source) zip.freeSource(source);
        throw FormatException("The bundle is not a zip file.");
    }

    void unpack(zip_t* archive, zip_uint64_t index) {
        zip_stat_t entry;
        if (zip.stat(archive, index, 0, &entry) != 0) throw FormatException("The bundle is damaged.");
        const std::string path = entry.name;
        // Tested before folder entries are skipped, so a folder entry with a path that leads
        // outside also rejects the bundle.
        if (!StaysInside(path)) throw FormatException(fmt::format("The path \"{}\" leaves the bundle.", path));
        if (path.ends_with('/')) return;
        // Comparing before subtracting keeps the unsigned budget from wrapping round. With 100
        // bytes left, an entry of 101 throws, and one of 100 leaves 0. It also comes before the
        // buffer is allocated, so the announced size cannot ask for more than the budget.
        if (entry.size > bytesLeft) throw FormatException("The bundle is too large when unpacked.");
        bytesLeft -= entry.size;

        // One byte more than announced is asked for: reading to the end checks both the size and the checksum.
        std::string content(entry.size + 1, '\0');
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip.openEntry(archive, index, 0), zip.closeEntry);
        // For an announced size of 5 the first read asks for 6 and must return 5, and the second
        // must return 0. A longer entry returns 6 and a failed read returns -1; std::cmp_equal
        // keeps that -1 from turning into a huge unsigned number.
        if (!file || !std::cmp_equal(zip.read(file.get(), content.data(), content.size()), entry.size) ||
            zip.read(file.get(), &content.back(), 1) != 0) {
            throw FormatException(fmt::format("The bundle's file \"{}\" is damaged.", path));
        }
        content.pop_back();
        // If two entries have the same path the later one stays, though both have been taken off
        // the budget.
        files[path] = std::move(content);
    }

    const ZipLibrary& zip;
    std::map<std::string, std::string> files;
    // The budget for all entries together: 256 << 20 is 268,435,456 bytes.
    zip_uint64_t bytesLeft = 256 << 20;
};

}  // namespace

std::unique_ptr<AssetFiles> AssetFiles::InFolders(std::vector<fs::path> folders) {
    return std::make_unique<FolderFiles>(std::move(folders));
}

std::unique_ptr<AssetFiles> AssetFiles::InZip(std::string_view bytes) {
    return std::make_unique<ZipFiles>(bytes);
}

bool StaysInside(std::string_view path) {
    // The explicit length 2 is needed because the second character searched for is a null, at
    // which a plain literal would end.
    if (path.empty() || path.starts_with('/') || path.find_first_of(std::string_view("\\\0", 2)) != path.npos)
        return false;
    // Whole steps are compared, so "a..b/c" passes, while "a/../b" is refused even though it would
    // end up inside.
    return std::ranges::none_of(fs::path(path), [](const fs::path& step) { return step == ".."; });
}

}  // namespace kvr::engine
