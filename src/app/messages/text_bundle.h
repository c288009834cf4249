#pragma once

#include <optional>
#include <string>

#include "core/localization/localizable_text.h"
#include "engine/base/ordered_map.h"

namespace kvr::app {

/// One text in several languages, by locale name.
using TextsByLocale = engine::OrderedMap<std::string, std::string>;

/// The text for the current locale, else the one for "en_US".
std::optional<std::string> TextForCurrentLocale(const TextsByLocale& texts);

/// A text as a server sends it.
struct TextBundle {
    static void Describe(engine::Type<TextBundle>& type);

    /// The bundle's text or else the token; either may be a localization key.
    core::LocalizableText Text() const { return core::LocalizableText(TextForCurrentLocale(Bundle).value_or(Token)); }

    std::string Token;
    TextsByLocale Bundle;
};

/// A notice that the maker publishes as a file.
struct PublishedMessage {
    static void Describe(engine::Type<PublishedMessage>& type);

    bool IsUrgent() const { return Urgency == "severe"; }

    TextsByLocale MessageMap;
    std::string Urgency;
    /// Unix milliseconds.
    std::int64_t Date = 0;
};

}  // namespace kvr::app
