#include "settings/config/config_file.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/text/strings.h"
#include "engine/assets/asset.h"
#include "engine/files/files.h"

namespace kvr::settings {

using core::Strings::ToUpper;
using core::Strings::Trim;

ConfigFile::ConfigFile(const std::filesystem::path& filepath) {
    std::error_code unreachable;
    if (std::filesystem::is_regular_file(filepath, unreachable)) load(engine::Files::ReadAll(filepath));
}

ConfigFile::ConfigFile(const engine::Ref<engine::TextAsset>& contents) {
    if (contents) load(contents->text);
}

ConfigFile ConfigFile::FromFileContents(std::string_view contents) {
    ConfigFile file;
    file.load(contents);
    return file;
}

void ConfigFile::load(std::string_view contents) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (contents.starts_with(byteOrderMark)) contents.remove_prefix(byteOrderMark.size());
    while (!contents.empty()) {
        const std::string_view line = contents.substr(0, contents.find_first_of("\r\n"));
        if (const auto entry = TrySplitLine(line)) add(entry->key, entry->value);
        contents.remove_prefix(std::min(line.size() + 1, contents.size()));
    }
    if (!duplicateLogger.empty()) duplicateLogger += "Duplicates Found!\n";
}

std::optional<ConfigEntry> ConfigFile::TrySplitLine(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (line.starts_with('#') || line.starts_with("//") || equals == std::string_view::npos) return std::nullopt;
    ConfigEntry entry{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
    if (entry.key.empty()) return std::nullopt;
    return entry;
}

Text ConfigFile::Get(std::string_view key) const {
    const ConfigEntry* entry = config.TryGet(ToUpper(key));
    return entry ? Text(entry->value) : std::nullopt;
}

std::vector<ConfigEntry> ConfigFile::Entries() const {
    std::vector<ConfigEntry> entries;
    for (const auto& [upperKey, entry] : config) entries.push_back(entry);
    return entries;
}

void ConfigFile::set(std::string_view key, std::string_view value, bool warnIfDuplicate) {
    const ConfigEntry entry{Trim(key), Trim(value)};
    if (entry.key.empty()) return;
    const auto [place, isNew] = config.try_emplace(ToUpper(entry.key), entry);
    if (isNew) return;
    if (warnIfDuplicate) {
        duplicateLogger += fmt::format("Duplicate key: {} will be ignored\n", entry.key);
    } else {
        place->second.value = entry.value;
    }
}

}  // namespace kvr::settings
