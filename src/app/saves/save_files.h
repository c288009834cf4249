#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/types/type.h"

/// The names and the reading of the files in the saved-games folder, which other files share with them.
namespace kvr::app::SaveFiles {

inline constexpr const char* saveFolder = "savedgames/";
inline constexpr const char* metaDataFilePath = "savedgames/_GameMetaData";

/// Both are relative to the data folder. A legacy name comes from a file, so no slash of it reaches the path.
std::filesystem::path MatchPath(const std::string& name);
std::filesystem::path LegacyMatchPath(const std::string& legacyName);
/// Whether the file is named as a saved match is, in either way.
bool IsMatchFile(const std::filesystem::path& file);

/// Creates the folder, and replaces the file atomically. Any thread.
void Write(const std::filesystem::path& file, const std::string& text);
/// False when there was no such file, and when it could not be deleted, which is logged.
bool Delete(const std::filesystem::path& file);
/// False when there was no such file; a file that cannot be deleted throws.
bool DeleteOrThrow(const std::filesystem::path& file);

/// The untyped half of `ReadOrDiscard`.
bool ReadOrDiscard(const std::filesystem::path& file, const engine::TypeInfo& type, void* target);

/// None for a missing file. One that cannot be decoded is logged and deleted.
template <class T>
std::optional<T> ReadOrDiscard(const std::filesystem::path& file) {
    T record;
    return ReadOrDiscard(file, engine::TypeOf<T>(), &record) ? std::optional(std::move(record)) : std::nullopt;
}

}  // namespace kvr::app::SaveFiles
