#pragma once

#include <string>

/// The device's preference store: one private file of typed entries. Main thread only.
/// A read answers `fallback` when the key is absent or holds another type.
namespace kvr::engine::Preferences {

int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0);
std::string GetString(const std::string& key, const std::string& fallback = "");

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);

bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

/// Replaces the file atomically, and costs nothing when no entry has changed. Throws `IOException` when the file cannot
/// be written: the changes stay unsaved, and the next save tries again.
void Save();

}  // namespace kvr::engine::Preferences
