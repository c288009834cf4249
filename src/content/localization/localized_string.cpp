/*
 * Works out the text of a key when it is read, and keeps it until the key is set or cleared or the
 * localizer's generation or version moves.
 */
#include "content/localization/localized_string.h"

#include "core/localization/l.h"
#include "core/text/strings.h"

namespace kvr::content {

namespace L = core::L;

void LocalizedString::Set(std::string newKey, core::FormatArgs newArgs) {
    if (newKey == key && newArgs.empty()) return;
    key = std::move(newKey);
    args = std::move(newArgs);
    cachedDisplay = {};
}

void LocalizedString::Set(const core::LocalizableTextPtr& text) {
    text ? Set(core::Strings::Trim(text->ID(), "$")) : Clear();
}

void LocalizedString::Clear() {
    key.reset();
    args.clear();
    cachedDisplay = {};
}

const std::string& LocalizedString::DisplayText() const {
    const std::pair current(L::Generation(), L::Localizer().Version());
    if (std::exchange(cachedDisplay, current) == current) return displayText;
    std::string text = key ? L::Localizer().Localize(*key, args) : "";
    // A change stays noted until `Version` takes it, so reading the text first does not hide it. A
    // reload that gives "Play" again leaves the version alone.
    textChanged = textChanged || text != displayText;
    return displayText = std::move(text);
}

std::uint64_t LocalizedString::Version() {
    DisplayText();
    if (std::exchange(textChanged, false)) markDirty();
    return VersionedModel::Version();
}

}  // namespace kvr::content
