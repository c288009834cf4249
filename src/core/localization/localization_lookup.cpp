/*
 * Keeps texts in an ordered map and answers a lookup with the stored text or, failing that, with
 * the key itself. Writes to the texts and a change of the disabled flag end in `markDirty`, so
 * that readers can notice them; the checksums are kept apart and do not.
 */
#include "core/localization/localization_lookup.h"

#include "core/logging/debug.h"
#include "core/text/strings.h"

namespace kvr::core {

void LocalizationLookup::SetChecksums(const Pairs& pairs) {
    for (const auto& [source, checksum] : pairs) checksums.insert_or_assign(source, checksum);
}

// Keys go in unchanged while `Localize` and `Has` ask in lower case, so a key has to arrive in
// lower case to be found.
void LocalizationLookup::SetPairs(const Pairs& pairs) {
    for (const auto& [key, text] : pairs) lookup.insert_or_assign(key, text);
    markDirty();
}

void LocalizationLookup::RemoveKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) lookup.erase(key);
    markDirty();
}

void LocalizationLookup::Clear() {
    // Clearing an empty store changes nothing, so the version stays where it is.
    if (lookup.empty()) return;
    lookup.clear();
    markDirty();
}

std::string LocalizationLookup::Localize(const std::string& key, std::span<const FormatArg> args) {
    const std::string* stored = disabled || key.empty() ? nullptr : lookup.TryGet(Strings::ToLower(key));
    const std::string& text = stored ? *stored : key;
    if (args.empty()) return text;
    try {
        return FormatList(text, args);
    } catch (const engine::FormatException&) {
        Debug::LogException(std::current_exception());
        return text;
    }
}

bool LocalizationLookup::TryLocalize(const std::string& key, std::string& value, std::span<const FormatArg> args) {
    std::string text = Localize(key, args);
    // Compared before `value` is written, so `key` and `value` may be the same string.
    const bool found = text != key;
    value = std::move(text);
    return found;
}

bool LocalizationLookup::Has(const std::string& key) {
    return lookup.contains(Strings::ToLower(key));
}

bool LocalizationLookup::GetKeysWithPrefix(const std::string& prefix, std::vector<std::string>& list) {
    for (const auto& [key, text] : lookup) {
        if (Strings::StartsWithIgnoreCase(key, prefix)) list.push_back(key);
    }
    // True even when no key matched; only the list shows that.
    return true;
}

void LocalizationLookup::SetDisabled(bool value) {
    if (std::exchange(disabled, value) != value) markDirty();
}

}  // namespace kvr::core
