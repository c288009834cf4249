/*
 * Wraps the ICU functions for collation, regular expressions, number symbols and dates, which are
 * looked up at run time instead of being linked. Each entry point first takes the function table
 * from `Library::Get`, which loads it on first use, then opens an ICU handle, works with it and
 * closes it again; only a `Collator` keeps its handle for its lifetime. ICU reports errors through
 * a status variable, which `check` turns into exceptions. Text goes in as UTF-8, is mostly handled
 * as UTF-16, and comes back through `unitsOf` and `encode`.
 */
#include "core/text/locale_rules.h"

#include <unicode/ucal.h>
#include <unicode/ucol.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unicode/unum.h>
#include <unicode/uregex.h>
#include <unicode/uvernum.h>

#include <vector>

#include "engine/base/exceptions.h"
#include "engine/base/loaded_library.h"

// The text library's functions carry its version in their names; the library's headers spell them.
#define KVR_ICU_NAME_OF(function) KVR_ICU_SPELLED(function)
// The second step is needed because "#" does not expand its argument: passing through the outer
// macro first lets ICU's own renaming macros add the version suffix before the name becomes a
// string.
#define KVR_ICU_SPELLED(function) #function

namespace kvr::core::LocaleRules {
namespace {

// The table of looked-up functions. `decltype` takes the signatures from ICU's headers without
// calling or linking the functions, so each pointer has the type the headers declare. The `uloc_`
// functions, `u_errorName` and `UnicodeString` are not in it and are linked in the usual way.
struct Library {
    decltype(&ucol_open) openCollator;
    decltype(&ucol_setStrength) setStrength;
    decltype(&ucol_strcollUTF8) compare;
    decltype(&ucol_close) closeCollator;
    decltype(&uregex_open) openExpression;
    decltype(&uregex_setText) setText;
    decltype(&uregex_findNext) findNext;
    decltype(&uregex_close) closeExpression;
    decltype(&unum_open) openNumbers;
    decltype(&unum_getSymbol) symbol;
    decltype(&unum_close) closeNumbers;
    decltype(&udat_open) openDates;
    decltype(&udat_toPattern) pattern;
    decltype(&udat_applyPattern) applyPattern;
    decltype(&udat_format) format;
    decltype(&udat_close) closeDates;
    decltype(&udat_setCalendar) setCalendar;
    decltype(&ucal_open) openCalendar;
    decltype(&ucal_setGregorianChange) setGregorianChange;
    decltype(&ucal_close) closeCalendar;

    static const Library& Get() {
        // A local static is initialised once, even when several threads arrive together. If `load`
        // throws, it stays uninitialised and the next call tries again.
        static const Library library = load();
        return library;
    }

private:
    static Library load() {
        // The version comes from the headers compiled against, so the file name and the suffixed
        // function names below agree with the signatures in the table.
        engine::LoadedLibrary library("libicui18n.so." U_ICU_VERSION_SHORT);
        Library functions{};
        // The chain stops at the first name that is not found, and the throw below keeps a
        // half-filled table from being handed out.
        const bool found = library.Find(functions.openCollator, KVR_ICU_NAME_OF(ucol_open)) &&
                           library.Find(functions.setStrength, KVR_ICU_NAME_OF(ucol_setStrength)) &&
                           library.Find(functions.compare, KVR_ICU_NAME_OF(ucol_strcollUTF8)) &&
                           library.Find(functions.closeCollator, KVR_ICU_NAME_OF(ucol_close)) &&
                           library.Find(functions.openExpression, KVR_ICU_NAME_OF(uregex_open)) &&
                           library.Find(functions.setText, KVR_ICU_NAME_OF(uregex_setText)) &&
                           library.Find(functions.findNext, KVR_ICU_NAME_OF(uregex_findNext)) &&
                           library.Find(functions.closeExpression, KVR_ICU_NAME_OF(uregex_close)) &&
                           library.Find(functions.openNumbers, KVR_ICU_NAME_OF(unum_open)) &&
                           library.Find(functions.symbol, KVR_ICU_NAME_OF(unum_getSymbol)) &&
                           library.Find(functions.closeNumbers, KVR_ICU_NAME_OF(unum_close)) &&
                           library.Find(functions.openDates, KVR_ICU_NAME_OF(udat_open)) &&
                           library.Find(functions.pattern, KVR_ICU_NAME_OF(udat_toPattern)) &&
                           library.Find(functions.applyPattern, KVR_ICU_NAME_OF(udat_applyPattern)) &&
                           library.Find(functions.format, KVR_ICU_NAME_OF(udat_format)) &&
                           library.Find(functions.closeDates, KVR_ICU_NAME_OF(udat_close)) &&
                           library.Find(functions.setCalendar, KVR_ICU_NAME_OF(udat_setCalendar)) &&
                           library.Find(functions.openCalendar, KVR_ICU_NAME_OF(ucal_open)) &&
                           library.Find(functions.setGregorianChange, KVR_ICU_NAME_OF(ucal_setGregorianChange)) &&
                           library.Find(functions.closeCalendar, KVR_ICU_NAME_OF(ucal_close));
        if (!found)
            throw engine::NotSupportedException("The text library's language rules cannot be loaded: " +
                                                library.Error());
        return functions;
    }
};

// Warnings, such as a fallback to a default locale, do not count as failures and pass. Callers
// that cannot live with a certain warning must test for it themselves.
void check(UErrorCode status) {
    if (U_FAILURE(status)) throw engine::ArgumentException(std::string("Text error: ") + u_errorName(status));
}

// ICU takes lengths as signed 32-bit numbers. Passing them explicitly matters because a
// `string_view` need not end in a zero.
std::int32_t lengthOf(std::string_view text) {
    return static_cast<std::int32_t>(text.size());
}

/// The units that `fill` writes into a buffer of the capacity it is given, and the length that it answers.
template <class Fill>
icu::UnicodeString unitsOf(Fill fill) {
    // Room enough for the usual symbol, pattern or date, so that one call to `fill` mostly does.
    std::vector<UChar> units(64);
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = fill(units.data(), static_cast<std::int32_t>(units.size()), status);
    // On overflow ICU still answers the length it needs. For a result of 80 units the first call
    // reports 80, the buffer grows to 80 and `fill` runs again, so `fill` must be repeatable. The
    // status has to be reset, since ICU functions do nothing when handed a failed one.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        units.resize(static_cast<std::size_t>(length));
        status = U_ZERO_ERROR;
        length = fill(units.data(), length, status);
    }
    check(status);
    // The length is used instead of a terminator: a result that exactly fills the buffer has none,
    // which ICU reports as a mere warning.
    return {units.data(), length};
}

std::string encode(const icu::UnicodeString& units) {
    std::string bytes;
    return units.toUTF8String(bytes);
}

// Pairs a handle with its ICU close function. Callers wrap the handle before they check the
// status, so a throw still closes it; a null handle from a failed open is not passed to the close
// function.
template <class Handle, class Close>
auto owned(Handle* handle, Close close) {
    return std::unique_ptr<Handle, Close>(handle, close);
}

UDateFormatStyle styleOf(DateStyle style) {
    switch (style) {
        case DateStyle::Short:
            return UDAT_SHORT;
        case DateStyle::Medium:
            return UDAT_MEDIUM;
        case DateStyle::None:
            break;
    }
    // `UDAT_NONE` leaves that half out, so a date can be written without a time and the other way
    // round.
    return UDAT_NONE;
}

}  // namespace

Collator::Collator(Strength strength) : collator(nullptr) {
    const Library& library = Library::Get();
    UErrorCode status = U_ZERO_ERROR;
    collator = library.openCollator("", &status);
    check(status);
    // With secondary strength "a" and "A" compare equal while "a" and "á" differ; tertiary
    // strength tells all three apart.
    library.setStrength(collator, strength == Strength::Secondary ? UCOL_SECONDARY : UCOL_TERTIARY);
}

std::unique_ptr<Collator> Collator::ForLanguage(const std::string& languageTag) {
    const Library& library = Library::Get();
    UErrorCode status = U_ZERO_ERROR;
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    uloc_forLanguageTag(languageTag.c_str(), locale, sizeof locale, nullptr, &status);
    // The warning means that the name filled the buffer and has no terminating zero. It is not a
    // failure to ICU, but the next call would read past the end, so it is treated as an unreadable
    // tag.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return nullptr;
    UCollator* collator = library.openCollator(locale, &status);
    if (U_FAILURE(status)) return nullptr;
    // `std::make_unique` cannot reach the private constructor. The new object takes over the
    // handle and closes it in its destructor.
    return std::unique_ptr<Collator>(new Collator(collator));
}

Collator::~Collator() {
    // A handle exists only if the table was loaded before, so `Get` does not load here and cannot
    // throw out of the destructor.
    if (collator) Library::Get().closeCollator(collator);
}

int Collator::Compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order =
        Library::Get().compare(collator, a.data(), lengthOf(a), b.data(), lengthOf(b), &status);
    check(status);
    // ICU's results for less, equal and greater are -1, 0 and 1, so they can be returned as they
    // are.
    return order;
}

bool Matches(std::string_view text, std::string_view pattern) {
    const Library& library = Library::Get();
    const auto units = icu::UnicodeString::fromUTF8({pattern.data(), lengthOf(pattern)});
    // The expression refers to this text without copying it, so `input` must outlive it. Being
    // declared earlier, it is destroyed later.
    const auto input = icu::UnicodeString::fromUTF8({text.data(), lengthOf(text)});
    UErrorCode status = U_ZERO_ERROR;
    const auto expression =
        owned(library.openExpression(units.getBuffer(), units.length(), 0, nullptr, &status), library.closeExpression);
    check(status);
    library.setText(expression.get(), input.getBuffer(), input.length(), &status);
    // Searches from the start for a match at any position; a pattern must bring its own anchors to
    // cover the whole text. A failure in `setText` is carried along in the status and caught by
    // the check after this.
    const bool found = library.findNext(expression.get(), &status);
    check(status);
    return found;
}

std::string DecimalSeparator(const std::string& locale) {
    const Library& library = Library::Get();
    UErrorCode status = U_ZERO_ERROR;
    const auto numbers =
        owned(library.openNumbers(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status), library.closeNumbers);
    check(status);
    return encode(unitsOf([&](UChar* units, std::int32_t capacity, UErrorCode& error) {
        return library.symbol(numbers.get(), UNUM_DECIMAL_SEPARATOR_SYMBOL, units, capacity, &error);
    }));
}

std::string FormatOnGmtClock(std::int64_t milliseconds, DateStyle date, DateStyle time, const std::string& languageTag,
                             bool wholeYear) {
    const Library& library = Library::Get();
    UErrorCode status = U_ZERO_ERROR;
    const auto noFormat = [&] {
        return engine::ArgumentException("There is no date format for \"" + languageTag + "\".");
    };
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    // Turns a tag such as "de-DE" into ICU's own spelling, "de_DE".
    uloc_canonicalize(languageTag.c_str(), locale, sizeof locale, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) throw noFormat();
    const std::u16string_view gmt = u"GMT";
    // ICU takes the time style before the date style, the reverse of this function's parameters.
    // The fixed GMT zone adds no offset: 0 milliseconds reads as midnight on 1 January 1970
    // whatever the zone of the device.
    const auto format = owned(library.openDates(styleOf(time), styleOf(date), locale, gmt.data(),
                                                static_cast<std::int32_t>(gmt.size()), nullptr, 0, &status),
                              library.closeDates);
    if (U_FAILURE(status)) throw noFormat();
    if (wholeYear) {
        icu::UnicodeString pattern = unitsOf([&](UChar* units, std::int32_t capacity, UErrorCode& error) {
            return library.pattern(format.get(), false, units, capacity, &error);
        });
        // A single "y" is the year without shortening: "dd.MM.yy" becomes "dd.MM.y", and 2024 is
        // no longer written as 24. The pattern is read and applied in its unlocalised form, so the
        // letter is the same in all languages.
        pattern.findAndReplace(u"yy", u"y");
        library.applyPattern(format.get(), false, pattern.getBuffer(), pattern.length());
    }
    return encode(unitsOf([&](UChar* units, std::int32_t capacity, UErrorCode& error) {
        return library.format(format.get(), static_cast<UDate>(milliseconds), units, capacity, nullptr, &error);
    }));
}

std::string FormatPatternOnGmtClock(std::int64_t milliseconds, std::string_view pattern,
                                    const std::string& languageTag) {
    const Library& library = Library::Get();
    UErrorCode status = U_ZERO_ERROR;
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    uloc_canonicalize(languageTag.c_str(), locale, sizeof locale, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        throw engine::ArgumentException("There is no date format for \"" + languageTag + "\".");
    const std::u16string_view gmt = u"GMT";
    const auto units = icu::UnicodeString::fromUTF8({pattern.data(), lengthOf(pattern)});
    // `UDAT_PATTERN` in both style places makes ICU take the given pattern instead of a form of
    // the language, which then supplies just the names.
    const auto format =
        owned(library.openDates(UDAT_PATTERN, UDAT_PATTERN, locale, gmt.data(), static_cast<std::int32_t>(gmt.size()),
                                units.getBuffer(), units.length(), &status),
              library.closeDates);
    check(status);
    // The Gregorian calendar for every year, as the clock's own arithmetic has it, not the Julian before 1582.
    const auto calendar =
        owned(library.openCalendar(gmt.data(), static_cast<std::int32_t>(gmt.size()), locale, UCAL_GREGORIAN, &status),
              library.closeCalendar);
    check(status);
    library.setGregorianChange(calendar.get(), U_DATE_MIN, &status);
    check(status);
    // The format copies the calendar, so the one owned here can be closed on return.
    library.setCalendar(format.get(), calendar.get());
    return encode(unitsOf([&](UChar* buffer, std::int32_t capacity, UErrorCode& error) {
        return library.format(format.get(), static_cast<UDate>(milliseconds), buffer, capacity, nullptr, &error);
    }));
}

}  // namespace kvr::core::LocaleRules
