#pragma once

#include "engine/base/exceptions.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Whole-file reading and writing, from any thread. Failures throw `IOException` or one of its kinds.
namespace kvr::engine::Files {

std::string ReadAll(const std::filesystem::path& path);

/// Writes a temporary beside `path`, syncs it and renames it, so that a crash leaves the old file or the new one and
/// never a part of either. The folder must exist.
void WriteAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);
/// As above, for a file made of `pieces` one after the other, which need not be joined in memory first.
void WriteAtomically(const std::filesystem::path& path, std::initializer_list<std::string_view> pieces,
                     unsigned mode = 0644);

/// `WriteAtomically` in two steps: the bytes go to the temporary at once, where they can be read, and the sync and the
/// rename, which are slow, follow when `Finish` is called, on any thread. A write dropped unfinished leaves nothing.
class UnfinishedWrite {
public:
    UnfinishedWrite(const std::filesystem::path& path, std::span<const std::string_view> pieces, unsigned mode = 0644);
    UnfinishedWrite(UnfinishedWrite&& other) noexcept;
    UnfinishedWrite& operator=(UnfinishedWrite&&) = delete;
    ~UnfinishedWrite();

    /// Holds the bytes until `Finish`.
    const std::filesystem::path& Temporary() const { return temporary; }
    /// Puts the file in place. Throws `IOException`, and then removes the temporary.
    void Finish();

private:
    std::filesystem::path path;
    std::filesystem::path temporary;
    int file = -1;
};

/// `ReadAll` of `LocalPathOf(address)`; an address that is not local throws `ArgumentException`.
std::string ReadAddress(std::string_view address);

/// Removes the temporaries of `WriteAtomically` that a kill left in the folder. Quiet when the folder is missing or
/// cannot be read.
void RemoveUnfinishedWrites(const std::filesystem::path& folder);

/// Creates the folder and its missing parents.
void CreateFolder(const std::filesystem::path& path);

/// Throws the kind of `IOException` that fits an errno value, with `HResult` set to `DiskFull` when out of space.
[[noreturn]] void ThrowError(int errorNumber, const std::filesystem::path& path);

/// The file that a local address names: "file://<path>", "jar:file://<package>!/<entry>" or an absolute path. The
/// package is a folder, and an entry that would leave it throws `UnauthorizedAccessException`. None for any other
/// address, such as a web address.
std::optional<std::filesystem::path> LocalPathOf(std::string_view address);

}  // namespace kvr::engine::Files
