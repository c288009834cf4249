/*
 * Puts texts into the rich label or drop-down on the same object when a component is enabled. Two
 * of the components ask `core::L` for the text of a key, while the pre-localization one picks from
 * its own list by the device's language. None of them watches the localizer: a label keeps its
 * text until its component is enabled again or gets a new key, and a drop-down is filled once.
 */
#include "content/localization/label_localizers.h"

#include "content/localization/shipped_locale.h"
#include "core/localization/l.h"
#include "core/text/strings.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/dropdown.h"

namespace kvr::content {

using namespace engine;

void RichTextLocalizer::Describe(Type<RichTextLocalizer>& type) {
    type.Base<Component>()
        .Field("locKey", &RichTextLocalizer::locKey)
        .Operation("SetLocKey", &RichTextLocalizer::SetLocKey);
}

void RichTextLocalizer::SetLocKey(std::string key) {
    locKey = std::move(key);
    localize();
}

Ref<AbstractLocalizationSubstitutor> RichTextLocalizer::Substitutor() {
    // The flag, not the result, ends the search, so an object without a substitutor costs one
    // `GetComponent` and not one for each localization.
    if (!substitutor && !attemptedGetSubsitutor) {
        substitutor = GetComponent<AbstractLocalizationSubstitutor>();
        attemptedGetSubsitutor = true;
    }
    return substitutor;
}

void RichTextLocalizer::localize() {
    const Ref<AbstractLocalizationSubstitutor> live = Substitutor();
    const std::string key = live ? live->Substitute(core::Strings::Trim(locKey)) : locKey;
    GetComponent<RichLabel>()->text = core::Strings::Replace(core::L::LT(key), "<br>", "\n");
}

void PreLocalizationRichTextLocalizer::LocPair::Describe(Type<LocPair>& type) {
    type.Field("Locale", &LocPair::Locale).Field("LocaleText", &LocPair::LocaleText);
}

void PreLocalizationRichTextLocalizer::Describe(Type<PreLocalizationRichTextLocalizer>& type) {
    type.Base<Component>().Field("translations", &PreLocalizationRichTextLocalizer::translations);
}

void PreLocalizationRichTextLocalizer::OnEnable() {
    GetComponent<RichLabel>()->text = getLocalizedValue();
}

std::string PreLocalizationRichTextLocalizer::getLocalizedValue() const {
    if (translations.empty()) return "";
    // With entries for en_US and fr_FR, a German device asks for de_DE, finds none and shows the
    // en_US text because it stands first, so the order of the list matters.
    const auto found = std::ranges::find(translations, ShippedLocaleOfDevice(), &LocPair::Locale);
    return (found == translations.end() ? translations.front() : *found).LocaleText;
}

void RichTextDropdownLocalizer::Describe(Type<RichTextDropdownLocalizer>& type) {
    type.Base<Component>().Field("dropdownKeys", &RichTextDropdownLocalizer::dropdownKeys);
}

void RichTextDropdownLocalizer::OnEnable() {
    if (localizedDropdownItems) return;
    const Ref<RichDropdown> dropdown = GetComponent<RichDropdown>();
    std::vector<std::string> options = dropdown->Options();
    // With three options and two keys, the first two are replaced and the third is handed back as
    // it was.
    for (std::size_t i = 0; i < std::min(options.size(), dropdownKeys.size()); ++i) {
        options[i] = core::L::LT(dropdownKeys[i]);
    }
    dropdown->SetOptions(std::move(options));
    localizedDropdownItems = true;
}

}  // namespace kvr::content
