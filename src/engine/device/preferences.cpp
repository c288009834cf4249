/*
 * Keeps the preferences in one `Store` in memory, read from a JSON file when the store is made and
 * written back by `Save` alone. Setters and deleters touch only the map and raise `changed`, so
 * their edits are lost unless a `Save` follows. Entries go out through `toStored` and `widen` and
 * come in through `fromStored` and `narrow`; a change to one direction needs its mirror image in
 * the other. A device must be installed first, since its profile names the folder.
 */
#include "engine/device/preferences.h"

#include <fmt/core.h>
#include <charconv>
#include <map>
#include <variant>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/device/device.h"
#include "engine/files/files.h"

namespace kvr::engine::Preferences {
namespace {

using Entry = std::variant<int, float, std::string>;
using Entries = std::map<std::string, Entry>;

constexpr unsigned OwnerOnly = 0600;

// JSON holds only valid UTF-8, and one stray byte must not cost the whole store, so each byte is kept as the character
// of that number.
std::string widen(std::string_view bytes) {
    std::string text;
    for (const unsigned char byte : bytes) {
        // Byte 0xE9 becomes the pair 0xC3 0xA9: the lead byte carries the top two bits, and the
        // second keeps the lower six under the mark 0x80.
        if (byte >= 0x80) text += static_cast<char>(0xC0 | byte >> 6);
        text += static_cast<char>(byte >= 0x80 ? byte & 0xBF : byte);
    }
    return text;
}

std::string narrow(std::string_view text) {
    std::string bytes;
    int highBits = 0;
    for (const unsigned char unit : text) {
        // Lead bytes above 0xC3 begin characters from U+0100 up, which `widen` never writes;
        // unchecked, they would be folded into a wrong byte.
        if (unit > 0xC3) throw FormatException("A text holds a character that stands for no byte.");
        if (unit >= 0xC0) {
            highBits = (unit & 0x03) << 6;
        } else {
            bytes += static_cast<char>(unit >= 0x80 ? highBits | (unit & 0x3F) : unit);
        }
    }
    return bytes;
}

// A float is stored as {"float": "0.5"}: JSON's numbers would lose its type, and cannot hold NaN or infinity.
Value toStored(const Entry& entry) {
    if (const auto* number = std::get_if<int>(&entry)) return *number;
    if (const auto* text = std::get_if<std::string>(&entry)) return widen(*text);
    Value::Map tagged;
    tagged["float"] = fmt::format("{}", std::get<float>(entry));
    return tagged;
}

Entry fromStored(const Value& stored) {
    if (const auto* number = stored.TryAs<int>()) return *number;
    if (const auto* text = stored.TryAs<std::string>()) return narrow(*text);
    const auto& digits = stored["float"].As<std::string>();
    float number = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc()) {
        throw FormatException(fmt::format("\"{}\" is not a number.", digits));
    }
    return number;
}

std::string serialise(const Entries& entries) {
    Value::Map stored;
    for (const auto& [key, entry] : entries) stored[widen(key)] = toStored(entry);
    return Value(std::move(stored)).ToJson(true);
}

Entries parse(std::string_view text) {
    const Value stored = Value::FromJson(text);
    Entries entries;
    for (const auto& [key, value] : stored.As<Value::Map>()) entries.emplace(narrow(key), fromStored(value));
    return entries;
}

struct Store {
    Store() {
        std::error_code ignored;
        if (!std::filesystem::exists(file, ignored)) return;
        try {
            // `parse` fills a map of its own, so a failure halfway leaves `entries` empty rather
            // than half read.
            entries = parse(Files::ReadAll(file));
        } catch (const Exception& error) {
            const std::string setAside = file.string() + ".damaged";
            // Moving the file away keeps its contents from being replaced by the next `Save`.
            std::filesystem::rename(file, setAside, ignored);
            Log::Warning(
                fmt::format("The preferences are damaged and were set aside as {}: {}", setAside, error.what()));
        }
    }

    const std::filesystem::path file = Device::Current().Profile().folders.preferences / "preferences.json";
    Entries entries;
    bool changed = false;
};

Store& store() {
    return Global<Store>::Get();
}

template <class T>
T get(const std::string& key, const T& fallback) {
    const auto found = store().entries.find(key);
    // Nothing is converted: an entry set as int 1 and read by `GetFloat` gives the fallback.
    const T* value = found == store().entries.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

void set(const std::string& key, Entry value) {
    const auto [entry, added] = store().entries.try_emplace(key, value);
    // A variant compares its type as well as its value, so int 1 replaced by float 1 counts as a
    // change. An equal entry leaves the flag as it was.
    store().changed |= added || entry->second != value;
    entry->second = std::move(value);
}

}  // namespace

int GetInt(const std::string& key, int fallback) {
    return get(key, fallback);
}
float GetFloat(const std::string& key, float fallback) {
    return get(key, fallback);
}
std::string GetString(const std::string& key, const std::string& fallback) {
    return get(key, fallback);
}

void SetInt(const std::string& key, int value) {
    set(key, value);
}
void SetFloat(const std::string& key, float value) {
    set(key, value);
}
void SetString(const std::string& key, const std::string& value) {
    set(key, value);
}

bool HasKey(const std::string& key) {
    return store().entries.contains(key);
}
void DeleteKey(const std::string& key) {
    store().changed |= store().entries.erase(key) > 0;
}

void DeleteAll() {
    store().changed |= !store().entries.empty();
    store().entries.clear();
}

void Save() {
    if (!store().changed) return;
    Files::CreateFolder(store().file.parent_path());
    Files::WriteAtomically(store().file, serialise(store().entries), OwnerOnly);
    // Reached only when the write has not thrown, so a failed save stays due.
    store().changed = false;
}

}  // namespace kvr::engine::Preferences
