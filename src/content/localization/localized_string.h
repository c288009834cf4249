#pragma once

#include <optional>
#include <string>

#include "core/localization/localizable_text.h"
#include "core/models/versioned_model.h"
#include "core/text/format.h"

namespace kvr::content {

/// A key with its arguments, whose text follows the localizer. It is cheap to read in every frame, and its version
/// moves only when its own text changes.
class LocalizedString : public core::VersionedModel {
public:
    LocalizedString() = default;
    LocalizedString(std::string key, core::FormatArgs args = {}) { Set(std::move(key), std::move(args)); }
    LocalizedString(const char* key) : LocalizedString(std::string(key)) {}
    LocalizedString(const core::LocalizableText& text) : LocalizedString(text.ID()) {}

    static bool IsNullOrEmpty(const std::optional<LocalizedString>& value) {
        return !value || value->key.value_or("").empty();
    }

    const std::optional<std::string>& Key() const { return key; }
    /// The same key without arguments changes nothing.
    void Set(std::string newKey, core::FormatArgs newArgs = {});
    /// An absent text clears it.
    void Set(const core::LocalizableTextPtr& text);
    void Clear();

    /// Empty without a key.
    const std::string& DisplayText() const;
    std::string ToString() const { return DisplayText(); }
    std::uint64_t Version() override;

private:
    std::optional<std::string> key;
    core::FormatArgs args;
    mutable std::string displayText;
    /// Which localizer made the text, and at which of its versions; zeros when it is stale.
    mutable std::pair<std::uint64_t, std::uint64_t> cachedDisplay;
    mutable bool textChanged = false;
};

}  // namespace kvr::content
