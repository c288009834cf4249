/*
 * Keeps the app's current locale in one global state, and converts between device languages,
 * locales and culture tags. A `CultureInfo` carries just a tag, by which `Compare` finds its
 * collator in that same state. The `LocEnumerator` functions turn keys and texts into their stored
 * form one at a time, while the caller walks them.
 */
#include "content/localization/text_localization.h"

#include "core/text/format.h"
#include "core/text/locale_rules.h"
#include "core/text/strings.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/application.h"

namespace kvr::content {
namespace {

using engine::Global;
using engine::SystemLanguage;
namespace Log = engine::Log;
namespace Strings = core::Strings;

struct LocaleState {
    Locale current = Locale::en_US;
    // Filled by the first `CurrentCompareInfo` and left alone by `SetCurrentLocale`, so the sort
    // order stays the same for the rest of the run.
    std::optional<CultureInfo> firstCompared;
    // Keyed by culture tag, so that a collator, once found, serves every `CultureInfo` with that
    // tag.
    engine::OrderedMap<std::string, std::shared_ptr<core::LocaleRules::Collator>> collators;
};

std::optional<Locale> localeOf(SystemLanguage language) {
    using enum SystemLanguage;
    using enum Locale;
    // The three Chinese languages share zh_CN. A language with several regional locales gets one
    // of them: Spanish gives es_ES, not es_MX.
    constexpr std::pair<SystemLanguage, Locale> locales[] = {{Chinese, zh_CN},
                                                             {ChineseSimplified, zh_CN},
                                                             {ChineseTraditional, zh_CN},
                                                             {Danish, dk_DK},
                                                             {Dutch, nl_NL},
                                                             {English, en_US},
                                                             {Finnish, fi_FI},
                                                             {French, fr_FR},
                                                             {German, de_DE},
                                                             {Greek, el_GR},
                                                             {Italian, it_IT},
                                                             {Japanese, ja_JP},
                                                             {Korean, ko_KR},
                                                             {Norwegian, no_NO},
                                                             {Polish, pl_PL},
                                                             {Portuguese, pt_BR},
                                                             {Romanian, ro_RO},
                                                             {Russian, ru_RU},
                                                             {Spanish, es_ES},
                                                             {Swedish, se_SE},
                                                             {Thai, th_TH},
                                                             {Turkish, tr_TR}};
    for (const auto& [known, locale] : locales) {
        if (known == language) return locale;
    }
    return std::nullopt;
}

std::pair<std::string, std::string> asStored(const std::string& key, const std::string& text) {
    // The first replacement looks for a backslash followed by the letter n, and puts a real line
    // break there. Key "Menu_Title" with text "A\nB<br>C", so written, becomes "menu_title" with
    // three lines.
    return {Strings::ToLower(key), Strings::Replace(Strings::Replace(text, "\\n", "\n"), "<br>", "\n")};
}

// The coroutine keeps its parameter in its frame, so a pointer costs an address where a container
// by value would be copied whole.
template <class Texts>
core::Generator<std::pair<std::string, std::string>> storedPairsOf(const Texts* texts) {
    for (const auto& [key, text] : *texts) co_yield asStored(key, text);
}

core::Generator<std::string> storedKeysOf(const std::vector<std::string>* keys) {
    for (const std::string& key : *keys) co_yield Strings::ToLower(key);
}

}  // namespace

int CultureInfo::Compare(std::string_view a, std::string_view b) const {
    // A reference into the map, so the assignment below stores the collator for later calls. If
    // the tag has none, `Strings::Collate` decides the order.
    auto& collator = Global<LocaleState>::Get().collators[Name];
    if (!collator) collator = core::LocaleRules::Collator::ForLanguage(Name);
    return collator ? collator->Compare(a, b) : Strings::Collate(a, b);
}

void Localization::Describe(engine::Type<Localization>& type) {
    type.Field("key", &Localization::Key).Field("value", &Localization::Value);
}

namespace TextLocalization {

Locale CurrentLocale() {
    return Global<LocaleState>::Get().current;
}

void SetCurrentLocale(Locale locale) {
    Global<LocaleState>::Get().current = locale;
}

CultureInfo CurrentCultureInfo() {
    return ToCultureInfo(CurrentLocale());
}

CultureInfo CurrentCompareInfo() {
    auto& first = Global<LocaleState>::Get().firstCompared;
    // If the first call comes under en_US, the answer stays "en-US" even after
    // `SetCurrentLocale(Locale::de_DE)`. Set the locale before anything is compared.
    if (!first) first = CurrentCultureInfo();
    return *first;
}

CultureInfo EnglishCulture() {
    return ToCultureInfo(Locale::en_US);
}

Locale SystemLocale() {
    return SystemLanguageToLocale(engine::Application::Language());
}

Locale SystemLanguageToLocale(SystemLanguage language) {
    constexpr Locale fallback = Locale::en_US;
    if (const auto locale = localeOf(language)) return *locale;
    // The level of the log entry tells the cases apart: an unknown language, Hindi or a number
    // outside the enumeration is an error, and any other language without a locale is a warning.
    if (language == SystemLanguage::Unknown) {
        Log::Error(core::Format("SystemLanguage unknown, falling back to {0}", fallback));
    } else if (language == SystemLanguage::Hindi ||
               !engine::TypeOf<SystemLanguage>().FindEnumerator(static_cast<int>(language))) {
        Log::Error(core::Format("Unexpected SystemLanguage: {0}, falling back to {1}", language, fallback));
    } else {
        Log::Warning(core::Format("Unsupported SystemLanguage {0}, falling back to {1}", language, fallback));
    }
    return fallback;
}

std::string ToIETF(Locale locale) {
    // The tag is made from the enumerator's name, so renaming a `Locale` also changes its tag and
    // the collator looked up by it.
    return Strings::Replace(core::ToText(locale), "_", "-");
}

std::string GetIetfLanguageTag(const CultureInfo& culture) {
    // Two older Chinese names are translated, and other names pass unchanged. `ToCultureInfo` does
    // not produce these two: zh_CN becomes "zh-CN".
    if (culture.Name == "zh-CHS") return "zh-Hans";
    return culture.Name == "zh-CHT" ? "zh-Hant" : culture.Name;
}

CultureInfo ToCultureInfo(Locale locale) {
    return {ToIETF(locale)};
}

StoredPairs LocEnumerator(const std::vector<Localization>& texts) {
    // Passing the function and its argument, rather than a running generator, lets each walk start
    // a new one from the beginning.
    return StoredPairs(&storedPairsOf<std::vector<Localization>>, &texts);
}

StoredPairs LocEnumerator(const engine::OrderedMap<std::string, std::string>& texts) {
    return StoredPairs(&storedPairsOf<engine::OrderedMap<std::string, std::string>>, &texts);
}

core::Lazy<std::string> LocEnumerator(const std::vector<std::string>& keys) {
    return core::Lazy<std::string>(&storedKeysOf, &keys);
}

}  // namespace TextLocalization
}  // namespace kvr::content
