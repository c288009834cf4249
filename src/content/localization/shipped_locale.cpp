/*
 * Maps the device's language to one of five locales. The choice is narrower than in
 * `SystemLanguageToLocale`: a Portuguese device gives pt_BR there but en_US here.
 */
#include "content/localization/shipped_locale.h"

#include "engine/device/application.h"

namespace kvr::content {

using namespace engine;

Locale ShippedLocaleOfDevice() {
    switch (Application::Language()) {
        case SystemLanguage::French:
            return Locale::fr_FR;
        case SystemLanguage::German:
            return Locale::de_DE;
        case SystemLanguage::Italian:
            return Locale::it_IT;
        case SystemLanguage::Spanish:
            return Locale::es_ES;
        default:
            return Locale::en_US;
    }
}

}  // namespace kvr::content
