/*
 * Reads and replaces whole files through POSIX calls, turning failures into exceptions by way of
 * checked and ThrowError. A write goes to a temporary in the target's folder, is synced, and is
 * then renamed over the target; UnfinishedWrite owns the temporary in between, and its descriptor
 * doubles as the sign that there is still something to clean up. Addresses are first resolved to
 * paths by LocalPathOf and then read like any other file.
 */
#include "engine/files/files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include "engine/base/scope_guard.h"

namespace kvr::engine::Files {
namespace {

namespace fs = std::filesystem;

/// Names the temporary of a write until it is renamed.
constexpr std::string_view UnfinishedPrefix = ".writing-";

/// Repeats a system call that a signal interrupted, and throws when it fails.
auto checked(const fs::path& path, auto call) {
    while (true) {
        const auto result = call();
        if (result >= 0) return result;
        if (errno != EINTR) ThrowError(errno, path);
    }
}

fs::path folderOf(const fs::path& path) {
    // A bare name such as "a.txt" has an empty parent, which cannot be opened as a folder, so the
    // current folder stands in.
    return path.has_parent_path() ? path.parent_path() : ".";
}

void writeAll(int file, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        // One write may take only part of the bytes: if 4 of 10 are taken, the next round offers
        // the other 6.
        bytes.remove_prefix(checked(path, [&] { return write(file, bytes.data(), bytes.size()); }));
    }
}

// Makes the rename itself survive a power cut. Some file systems cannot sync a folder; the file is in place regardless.
void syncFolder(const fs::path& folder) {
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    fsync(handle);
    close(handle);
}

fs::path entryOfPackage(std::string_view packageAndEntry) {
    const std::size_t separator = packageAndEntry.rfind("!/");
    if (separator == std::string_view::npos) {
        throw ArgumentException(fmt::format("'{}' names no entry of the package.", packageAndEntry));
    }
    // Normalising first brings a hidden climb to the front: "a/../../x" becomes "../x" and is
    // refused, while "a/../b" becomes "b" and passes.
    const fs::path entry = fs::path(packageAndEntry.substr(separator + 2)).lexically_normal();
    // An absolute entry, as in "pkg!//x", must be refused too, because joining it to the package
    // would discard the package's path.
    if (entry.is_absolute() || (!entry.empty() && *entry.begin() == "..")) {
        throw UnauthorizedAccessException(fmt::format("The entry '{}' is outside the package.", entry.string()));
    }
    return packageAndEntry.substr(0, separator) / entry;
}

}  // namespace

std::string ReadAll(const fs::path& path) {
    const int file = checked(path, [&] { return open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    const ScopeGuard closer([&] { close(file); });

    // The size is only a hint: the kernel's own files report none, and a file may grow meanwhile.
    struct stat status{};
    checked(path, [&] { return fstat(file, &status); });
    // The extra byte lets the end be seen without growing: a file of 10 bytes gets 11, the first
    // read fills 10, and the second has room for 1 and returns 0.
    std::string bytes(status.st_size + 1, '\0');
    std::size_t filled = 0;
    while (const auto count = checked(path, [&] { return read(file, &bytes[filled], bytes.size() - filled); })) {
        filled += count;
        // The buffer must never be full when read is called, since a read of no bytes returns 0
        // and would pass for the end of the file. With a reported size of 0, it grows from 1 byte
        // to 4096 and then doubles.
        if (filled == bytes.size()) bytes.resize(std::max<std::size_t>(2 * filled, 4096));
    }
    bytes.resize(filled);
    return bytes;
}

void WriteAtomically(const fs::path& path, std::string_view bytes, unsigned mode) {
    WriteAtomically(path, {bytes}, mode);
}

void WriteAtomically(const fs::path& path, std::initializer_list<std::string_view> pieces, unsigned mode) {
    UnfinishedWrite(path, {pieces.begin(), pieces.size()}, mode).Finish();
}

UnfinishedWrite::UnfinishedWrite(const fs::path& path, std::span<const std::string_view> pieces, unsigned mode)
    : path(path) {
    std::string name = folderOf(path) / (std::string(UnfinishedPrefix) + "XXXXXX");
    // The call replaces the X's inside name itself, so name is moved to the member only
    // afterwards. The temporary shares the target's folder because rename cannot cross file
    // systems.
    file = mkostemp(name.data(), O_CLOEXEC);
    if (file < 0) ThrowError(errno, path);
    temporary = std::move(name);
    try {
        // The temporary is created readable by its owner alone; this sets the mode that the
        // finished file will have, regardless of the umask.
        checked(path, [&] { return fchmod(file, mode); });
        for (const std::string_view bytes : pieces) writeAll(file, bytes, path);
    } catch (const IOException&) {
        // The destructor does not run for an object whose constructor throws, so the cleanup has
        // to happen here.
        close(std::exchange(file, -1));
        unlink(temporary.c_str());
        throw;
    }
}

UnfinishedWrite::UnfinishedWrite(UnfinishedWrite&& other) noexcept
    : path(std::move(other.path)), temporary(std::move(other.temporary)), file(std::exchange(other.file, -1)) {}

UnfinishedWrite::~UnfinishedWrite() {
    // Negative once Finish has succeeded or failed, or after a move; the temporary is then gone or
    // another object's.
    if (file < 0) return;
    close(file);
    unlink(temporary.c_str());
}

void UnfinishedWrite::Finish() {
    if (file < 0) throw InvalidOperationException("The write has ended.");
    try {
        // The bytes must reach the disk before the name does, or a power cut after the rename
        // could leave the new name on incomplete contents.
        checked(path, [&] { return fsync(file); });
        checked(path, [&] { return rename(temporary.c_str(), path.c_str()); });
    } catch (const IOException&) {
        close(std::exchange(file, -1));
        unlink(temporary.c_str());
        throw;
    }
    // From here on the destructor has nothing to remove.
    close(std::exchange(file, -1));
    syncFolder(folderOf(path));
}

std::string ReadAddress(std::string_view address) {
    const auto path = LocalPathOf(address);
    if (!path) throw ArgumentException(fmt::format("'{}' is not a local address.", address));
    return ReadAll(*path);
}

// Goes by the name's prefix alone, so call it while no write into the folder is under way.
void RemoveUnfinishedWrites(const fs::path& folder) {
    std::error_code ignored;
    try {
        // The error code covers only opening the folder; stepping to the next entry can still
        // throw, hence the try.
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            if (entry.path().filename().string().starts_with(UnfinishedPrefix)) fs::remove(entry, ignored);
        }
    } catch (const fs::filesystem_error&) {
        // Tidied in a later run.
    }
}

void CreateFolder(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) ThrowError(error.value(), path);
}

void ThrowError(int errorNumber, const fs::path& path) {
    std::error_code ignored;
    // ENOENT does not say which part is missing. For "/a/b.txt", an existing "/a" means the file
    // is missing, otherwise the folder is.
    if (errorNumber == ENOENT && fs::is_directory(folderOf(path), ignored)) {
        throw FileNotFoundException(fmt::format("Could not find file '{}'.", path.string()));
    }
    if (errorNumber == ENOENT || errorNumber == ENOTDIR) {
        throw DirectoryNotFoundException(fmt::format("Could not find a part of the path '{}'.", path.string()));
    }
    if (errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS) {
        throw UnauthorizedAccessException(fmt::format("Access to the path '{}' is denied.", path.string()));
    }
    IOException error(fmt::format("{}: '{}'.", std::generic_category().message(errorNumber), path.string()));
    if (errorNumber == ENOSPC || errorNumber == EDQUOT) error.HResult = IOException::DiskFull;
    throw error;
}

std::optional<fs::path> LocalPathOf(std::string_view address) {
    constexpr std::string_view PackageScheme = "jar:file://";
    constexpr std::string_view FileScheme = "file://";
    if (address.starts_with(PackageScheme)) return entryOfPackage(address.substr(PackageScheme.size()));
    if (address.starts_with(FileScheme)) return address.substr(FileScheme.size());
    if (address.starts_with('/')) return address;
    return std::nullopt;
}

}  // namespace kvr::engine::Files
