#pragma once

#include <string_view>

#include "commands/base/command.h"
#include "content/localization/text_localization.h"

namespace kvr::app {

/// Opens the localization database anew and fills it with the texts of one locale: those of the package, and over them
/// those of the broadcast content, for which it waits.
class InitLocalization final : public commands::Command {
public:
    static constexpr content::Locale DEFAULT_LOCALE = content::Locale::en_US;

    explicit InitLocalization(content::Locale locale, bool debugMode = false) : locale(locale), debugMode(debugMode) {}

private:
    engine::Routine execute() override;

    content::Locale locale;
    bool debugMode;
};

/// Reads lines of "key = value". Of a repeated key the last counts, and a line without "=" is logged and skipped.
core::ILocalizer::Pairs ParseLocalizationText(std::string_view text);

}  // namespace kvr::app
