#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct UCollator;

/// What the text library knows of languages beyond characters: collation, regular expressions, number symbols and date
/// formats. Its part that holds them is large and no launch needs it, so it is loaded when one of them is first asked
/// for, and stays loaded. Each throws `NotSupportedException` while that part cannot be loaded.
namespace kvr::core::LocaleRules {

/// Orders texts as a language does.
class Collator {
public:
    enum class Strength {
        /// Letters and their accents, not their case.
        Secondary,
        /// Letters, accents and case.
        Tertiary,
    };

    /// The order of no language in particular.
    explicit Collator(Strength strength);
    /// The order of a language tag such as "de-DE"; a tag that is not known takes the order of its nearest language.
    /// Null when the tag cannot be read.
    static std::unique_ptr<Collator> ForLanguage(const std::string& languageTag);
    ~Collator();
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    /// -1, 0 or 1.
    int Compare(std::string_view a, std::string_view b) const;

private:
    explicit Collator(UCollator* collator) : collator(collator) {}

    UCollator* collator;
};

/// Whether the regular expression matches anywhere. A faulty one throws `ArgumentException`.
bool Matches(std::string_view text, std::string_view pattern);

/// The decimal point of a locale such as "de-DE".
std::string DecimalSeparator(const std::string& locale);

enum class DateStyle { None, Short, Medium };

/// A moment in a language's form of dates and times, read on the GMT clock, so that a time already moved to the local
/// wall clock is not moved again. `wholeYear` writes the year in full where the form shortens it. A language without
/// such a form throws `ArgumentException`.
std::string FormatOnGmtClock(std::int64_t milliseconds, DateStyle date, DateStyle time, const std::string& languageTag,
                             bool wholeYear);

/// A moment written by a date pattern of the text library, such as "yyyy-MM-dd HH:mm", on the GMT clock, with the
/// names of months and days of a language tag. A tag that cannot be read throws `ArgumentException`.
std::string FormatPatternOnGmtClock(std::int64_t milliseconds, std::string_view pattern,
                                    const std::string& languageTag);

}  // namespace kvr::core::LocaleRules
