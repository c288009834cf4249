#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "settings/base/setting.h"

namespace kvr::engine {
class TextAsset;
}

namespace kvr::settings {

struct ConfigEntry {
    bool operator==(const ConfigEntry&) const = default;

    std::string key;
    std::string value;
};

class IConfigReadable {
public:
    virtual ~IConfigReadable() = default;

    /// Keys are compared without regard to case.
    virtual Text Get(std::string_view key) const = 0;
    /// In the order in which the keys were first added, each as it was first written.
    virtual std::vector<ConfigEntry> Entries() const = 0;
};

/// A text of "key = value" lines. A line that begins with "#" or "//" is a comment; there are no quotes, escapes or
/// trailing comments, and any other line is ignored.
class ConfigFile final : public IConfigReadable {
public:
    ConfigFile() = default;
    /// A missing file or asset gives an empty configuration; a file that cannot be read throws.
    explicit ConfigFile(const std::filesystem::path& filepath);
    explicit ConfigFile(const engine::Ref<engine::TextAsset>& contents);
    static ConfigFile FromFileContents(std::string_view contents);

    static std::optional<ConfigEntry> TrySplitLine(std::string_view line);

    Text Get(std::string_view key) const override;
    std::vector<ConfigEntry> Entries() const override;

    /// Keeps the value that a key already has, and notes the repeat in the duplicate report.
    void add(std::string_view key, std::string_view value) { set(key, value, true); }
    void set(std::string_view key, std::string_view value, bool warnIfDuplicate = false);

    /// Empty when no key was repeated.
    const std::string& DuplicateReport() const { return duplicateLogger; }

private:
    void load(std::string_view contents);

    /// By the key in upper case.
    engine::OrderedMap<std::string, ConfigEntry> config;
    std::string duplicateLogger;
};

}  // namespace kvr::settings
