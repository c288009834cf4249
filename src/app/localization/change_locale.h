#pragma once

#include <vector>

#include "content/localization/text_localization.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// The language setting: the drop-down on its object picks a locale, and a confirmation reloads texts and scene.
class ChangeLocale final : public engine::Component {
public:
    using Locale = content::Locale;

    static void Describe(engine::Type<ChangeLocale>& type);

    /// By its place in `supportedLocales`; any other number is logged and ignored.
    void SetLocaleToConfirm(int index);
    /// Does nothing for the locale that is stored already.
    void ConfirmLocaleChange();

    void OnEnable() override;

    /// In the order of the drop-down's options.
    std::vector<Locale> supportedLocales{Locale::en_US, Locale::fr_FR, Locale::it_IT, Locale::de_DE, Locale::es_ES};

private:
    Locale localeToConfirm = Locale::xx_XX;
};

}  // namespace kvr::app
