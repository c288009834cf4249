/*
 * Offers file, folder and path operations over std::filesystem and the engine's Files, and turns
 * error codes into the framework's exceptions. Whole files are read through ReadAllBytes and
 * written through WriteAllBytes, and Copy is made of the two. The folder listings share one helper
 * that filters by type and sorts. The only state kept between calls is the check that File::Delete
 * runs before it removes anything.
 */
#include "content/files/file_io.h"

#include <fmt/core.h>
#include <fnmatch.h>

#include <algorithm>
#include <boost/algorithm/string/replace.hpp>
#include <filesystem>
#include <fstream>

#include "engine/base/exceptions.h"
#include "engine/base/global.h"
#include "engine/files/files.h"

namespace kvr::content::KVRFileIO {
namespace {

namespace fs = std::filesystem;
using namespace engine;

struct DeleteCheck {
    std::function<void(const std::string& path)> before;
};

const std::string& checked(const std::string& path) {
    if (path.empty()) throw ArgumentException("path : ");
    return path;
}

void requireName(const std::string& name, const char* parameter) {
    if (name.empty())
        throw ArgumentException(fmt::format("Value cannot be null or empty. Parameter name: {}", parameter));
}

// The special kinds are tested before the general one. A missing folder becomes a
// DirectoryNotFoundException, while removing a folder that is not empty ends as a plain
// IOException.
void throwIfFailed(const std::error_code& error, const std::string& path) {
    if (!error) return;
    const std::string message = fmt::format("{}: {}", path, error.message());
    if (error == std::errc::no_such_file_or_directory) throw DirectoryNotFoundException(message);
    if (error == std::errc::permission_denied) throw UnauthorizedAccessException(message);
    throw IOException(message);
}

std::vector<std::string> entriesOf(const std::string& folder, fs::file_type type) {
    std::error_code error;
    const fs::directory_iterator entries(folder, error);
    throwIfFailed(error, folder);
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : entries) {
        // The status follows links, so a link to a folder counts as a folder. An entry whose
        // status cannot be read, or a link to nothing, matches neither type and is left out.
        if (entry.status(error).type() == type) paths.push_back(entry.path());
    }
    // The system lists entries in no particular order.
    std::ranges::sort(paths);
    return paths;
}

}  // namespace

// With the error code overload, a path that cannot be looked up answers false instead of throwing;
// only an empty one throws.
bool File::Exists(const std::string& path) {
    std::error_code unreachable;
    return fs::is_regular_file(checked(path), unreachable);
}

std::string File::ReadAllBytes(const std::string& path) {
    if (!Exists(path)) throw FileNotFoundException(path);
    return Files::ReadAll(path);
}

std::string File::ReadAllText(const std::string& path) {
    return ReadAllBytes(path);
}

void File::WriteAllBytes(const std::string& path, std::string_view bytes) {
    Files::WriteAtomically(checked(path), bytes);
}

void File::WriteAllText(const std::string& path, std::string_view contents) {
    checked(path);
    if (contents.empty()) throw ArgumentException("contents : ");
    WriteAllBytes(path, contents);
}

// The flush brings a failed write to light here, where it can still be thrown; the stream's
// destructor would swallow it. A failed open is caught by the same test.
void File::AppendAllText(const std::string& path, std::string_view contents) {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!(file << contents << std::flush)) throw IOException("Could not append to " + path);
}

void File::Delete(const std::string& path) {
    // Removing would also take an empty folder, so folders are turned away first.
    if (Directory::Exists(path)) throw UnauthorizedAccessException(path + " is a folder.");
    // The check runs even for a missing file, and when it throws, nothing has been removed.
    if (const DeleteCheck* check = Global<DeleteCheck>::TryGet(); check && check->before) check->before(path);
    std::error_code error;
    fs::remove(path, error);
    throwIfFailed(error, path);
}

void File::SetBeforeDelete(std::function<void(const std::string& path)> check) {
    Global<DeleteCheck>::Get().before = std::move(check);
}

void File::Copy(const std::string& sourceFileName, const std::string& destFileName, bool overwrite) {
    requireName(sourceFileName, "sourceFileName");
    requireName(destFileName, "destFileName");
    if (!Exists(sourceFileName)) throw FileNotFoundException("No file at " + sourceFileName + " to copy!");
    // Has its own test because File::Exists is false for a folder, which would slip past the
    // overwrite rule below.
    if (Directory::Exists(destFileName)) {
        throw ArgumentException("Cannot copy file, directory is already present at destination path: " + destFileName);
    }
    if (!overwrite && Exists(destFileName)) {
        throw NotSupportedException("Destination file " + destFileName +
                                    " already exists, but we are not allowed to overwrite it!");
    }
    // The source is read to its end, into memory, before the write begins, so copying a file onto
    // itself with `overwrite` keeps its contents.
    WriteAllBytes(destFileName, ReadAllBytes(sourceFileName));
}

void Directory::CreateDirectory(const std::string& path) {
    Files::CreateFolder(checked(path));
}

bool Directory::Exists(const std::string& path) {
    std::error_code unreachable;
    return fs::is_directory(checked(path), unreachable);
}

void Directory::Delete(const std::string& path, bool recursive) {
    if (!Exists(path)) throw DirectoryNotFoundException(path);
    std::error_code error;
    if (recursive) {
        fs::remove_all(path, error);
    } else {
        // Fails when the folder still has something in it.
        fs::remove(path, error);
    }
    throwIfFailed(error, path);
}

// A path that ends in a separator has no file name, so one more step up is taken: "/a/b" and
// "/a/b/" both give "/a". The root gives itself.
std::string Directory::GetParent(const std::string& path) {
    const fs::path full = fs::absolute(path).lexically_normal();
    return (full.has_filename() ? full : full.parent_path()).parent_path();
}

std::vector<std::string> Directory::EnumerateDirectories(const std::string& path) {
    return entriesOf(path, fs::file_type::directory);
}

std::vector<std::string> Directory::EnumerateFiles(const std::string& path) {
    return entriesOf(path, fs::file_type::regular);
}

// A "[" would open a character set in fnmatch, so each becomes "[[]", a set of that one character:
// "a[1]*" turns into "a[[]1]*" and finds "a[1].txt". FNM_NOESCAPE keeps a backslash an ordinary
// character. Only the name is matched, not the folder before it.
std::vector<std::string> Directory::GetFiles(const std::string& path, const std::string& searchPattern) {
    const std::string pattern = boost::replace_all_copy(searchPattern, "[", "[[]");
    std::vector<std::string> files = EnumerateFiles(path);
    std::erase_if(files, [&](const std::string& file) {
        return fnmatch(pattern.c_str(), Path::GetFileName(file).c_str(), FNM_NOESCAPE) != 0;
    });
    return files;
}

// Appending an empty part would add a trailing separator, "a/" for "a", so the left is answered as
// it is.
std::string Path::Combine(const std::string& left, const std::string& right) {
    return right.empty() ? left : (fs::path(left) / right).string();
}

std::string Path::Combine(const std::vector<std::string>& parts) {
    if (parts.size() < 2) throw InvalidOperationException(fmt::format("{} paths provided", parts.size()));
    std::string path;
    // Starting from an empty path, the first part stands alone and empty parts drop out: "a", ""
    // and "b" give "a/b".
    for (const std::string& part : parts) path = Combine(path, part);
    return path;
}

// Empty for a path that ends in a separator.
std::string Path::GetFileName(const std::string& path) {
    return fs::path(path).filename();
}

std::string Path::GetExtension(const std::string& path) {
    const std::string name = GetFileName(path);
    const std::size_t dot = name.rfind('.');
    // A name that ends in its dot has no extension, and a name that starts with its only one, such as ".profile", has.
    if (dot == std::string::npos || dot + 1 == name.size()) return "";
    return name.substr(dot);
}

std::string Path::GetDirectoryName(const std::string& path) {
    return path;
}

}  // namespace kvr::content::KVRFileIO
