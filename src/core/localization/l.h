#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/localization/localizer.h"

/// All text that players read is looked up here, by key, in the current localizer. Main thread only.
namespace kvr::core::L {

/// An empty `LocalizationLookup` until another is set.
ILocalizer& Localizer();
void SetLocalizer(std::shared_ptr<ILocalizer> localizer);
/// Moves whenever another localizer is set, whose version may well be that of the last.
std::uint64_t Generation();

/// The key itself when it has no text. For a list of arguments, ask the `Localizer`.
template <class... Args>
std::string Localize(const std::string& key, const Args&... args) {
    return Localizer().Localize(key, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

/// Short for `Localize`.
std::string LT(const std::string& key, const auto&... args) {
    return Localize(key, args...);
}

template <class... Args>
bool TryLocalize(const std::string& key, std::string& value, const Args&... args) {
    return Localizer().TryLocalize(key, value, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

/// For a text that may or may not be a key.
std::string LocalizeIfNeeded(const std::string& text);
bool Has(const std::string& key);

}  // namespace kvr::core::L
