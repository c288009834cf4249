#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The framework's door to the file system, from any thread. An empty path is an `ArgumentException`, and a failure of
/// the system an `IOException` or one of its kinds.
namespace kvr::content::KVRFileIO {

namespace File {

/// False for a folder.
bool Exists(const std::string& path);
std::string ReadAllBytes(const std::string& path);
std::string ReadAllText(const std::string& path);
/// Both replace the file atomically. Only `WriteAllBytes` accepts empty contents.
void WriteAllBytes(const std::string& path, std::string_view bytes);
void WriteAllText(const std::string& path, std::string_view contents);
void AppendAllText(const std::string& path, std::string_view contents);
/// A missing file is no error.
void Delete(const std::string& path);
/// Runs before each `Delete`, which it fails by throwing: how a test plays a file that the system will not let go.
/// Set it before other threads delete; an empty one is no check.
void SetBeforeDelete(std::function<void(const std::string& path)> check);
void Copy(const std::string& sourceFileName, const std::string& destFileName, bool overwrite);

}  // namespace File

namespace Directory {

/// Also creates the missing folders above it.
void CreateDirectory(const std::string& path);
bool Exists(const std::string& path);
void Delete(const std::string& path, bool recursive = false);
std::string GetParent(const std::string& path);
/// These three answer the full paths of what lies directly inside, sorted.
std::vector<std::string> EnumerateDirectories(const std::string& path);
std::vector<std::string> EnumerateFiles(const std::string& path);
/// In the pattern, "*" is any run of characters and "?" is one.
std::vector<std::string> GetFiles(const std::string& path, const std::string& searchPattern);

}  // namespace Directory

namespace Path {

inline constexpr char DirectorySeparatorChar = '/';

/// A rooted right part replaces the left, so check a name that comes from outside first.
std::string Combine(const std::string& left, const std::string& right);
/// Takes two parts or more.
std::string Combine(const std::vector<std::string>& parts);
std::string GetFileName(const std::string& path);
/// The last part's text from its last dot on, dot included: ".gz" for "a.tar.gz", ".profile" for ".profile", and empty
/// for "a." or "a".
std::string GetExtension(const std::string& path);
/// Answers its argument unchanged, which the saved-game reader relies on; see `Directory::GetParent`.
std::string GetDirectoryName(const std::string& path);

}  // namespace Path
}  // namespace kvr::content::KVRFileIO
