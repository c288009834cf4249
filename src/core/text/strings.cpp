/*
 * Case changes, trimming, comparison, cutting and number parsing on UTF-8 bytes, mostly by walking
 * a text one code point at a time. Changing or ignoring case rebuilds the text through UTF-16, so
 * bytes that make no character come out as U+FFFD, while trimming and cutting slice the original
 * and keep such bytes as they were. Number parsing trims first and then needs the whole remainder
 * to be used up. Collation, regular expressions and decimal separators are handed to LocaleRules.
 * The only state that outlives a call is one collator for each strength in use.
 */
#include "core/text/strings.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "core/text/locale_rules.h"
#include "engine/base/exceptions.h"

namespace kvr::core::Strings {
namespace {

// ICU counts lengths in 32 bits, so the text must be shorter than 2 GiB for the cast to keep its
// size.
icu::StringPiece piece(std::string_view text) {
    return {text.data(), static_cast<std::int32_t>(text.size())};
}

icu::UnicodeString decode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(piece(text));
}

std::string encode(const icu::UnicodeString& text) {
    std::string bytes;
    return text.toUTF8String(bytes);
}

// ICU reports failure through a status instead of throwing. Mere warnings pass.
void check(UErrorCode status) {
    if (U_FAILURE(status)) throw engine::ArgumentException(std::string("Text error: ") + u_errorName(status));
}

/// Takes the first character off a text that is not empty.
UChar32 popFront(std::string_view& text) {
    // The macro moves on by at least one byte, even over a faulty sequence, so loops that call
    // this until the text is empty do end.
    std::size_t length = 0;
    UChar32 character = 0;
    U8_NEXT_OR_FFFD(text, length, text.size(), character);
    text.remove_prefix(length);
    return character;
}

std::string_view dropWhile(std::string_view text, auto isDropped) {
    // `text` catches up with `rest` only after a character is dropped, so the first one kept is
    // still at the front of the result.
    for (std::string_view rest = text; !rest.empty() && isDropped(popFront(rest));) text = rest;
    return text;
}

std::string mapCharacters(std::string_view text, UChar32 (*map)(UChar32)) {
    icu::UnicodeString mapped;
    while (!text.empty()) mapped.append(map(popFront(text)));
    return encode(mapped);
}

// Simple folding maps one character to one, so "STRASSE" equals "strasse" but not "straße".
std::string folded(std::string_view text) {
    return mapCharacters(text, [](UChar32 character) { return u_foldCase(character, U_FOLD_CASE_DEFAULT); });
}

template <LocaleRules::Collator::Strength strength>
int collate(std::string_view a, std::string_view b) {
    // Being static in a template, the collator is built on the first call for its strength and
    // then shared.
    static const LocaleRules::Collator collator(strength);
    return collator.Compare(a, b);
}

template <class Number>
std::optional<Number> tryParse(std::string_view text) {
    const std::string trimmed = Trim(text);
    // `from_chars` takes no plus sign, so "+5" is read from its second character. "+-5" keeps its
    // plus and fails, where skipping it would give -5.
    const bool hasPlus = trimmed.starts_with('+') && !trimmed.starts_with("+-");
    const char* end = trimmed.data() + trimmed.size();
    Number number{};
    const auto [stop, error] = std::from_chars(trimmed.data() + (hasPlus ? 1 : 0), end, number);
    // Stopping early refuses "12a". An empty text, a lone sign and a number out of range arrive as
    // errors.
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

}  // namespace

std::string ToLower(std::string_view text) {
    return mapCharacters(text, u_tolower);
}

std::string ToUpper(std::string_view text) {
    return mapCharacters(text, u_toupper);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return folded(a) == folded(b);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return folded(text).starts_with(folded(prefix));
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return folded(text).ends_with(folded(suffix));
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return folded(text).find(folded(part)) != std::string::npos;
}

std::string Trim(std::string_view text) {
    return TrimEnd(dropWhile(text, u_isUWhiteSpace));
}

std::string TrimStart(std::string_view text) {
    return std::string(dropWhile(text, u_isUWhiteSpace));
}

std::string TrimEnd(std::string_view text) {
    // Decoding runs forwards, so this holds the end of the last character that is not white space:
    // for "a b " it becomes 1, then 3. White space alone leaves it 0.
    std::size_t length = 0;
    for (std::string_view rest = text; !rest.empty();) {
        if (!u_isUWhiteSpace(popFront(rest))) length = text.size() - rest.size();
    }
    return std::string(text.substr(0, length));
}

std::string Trim(std::string_view text, std::string_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return "";
    // A byte to keep was found above, so the search from the end finds one too.
    return std::string(text.substr(first, text.find_last_not_of(characters) - first + 1));
}

bool IsBlank(std::string_view text) {
    return dropWhile(text, u_isUWhiteSpace).empty();
}

int Collate(std::string_view a, std::string_view b) {
    return collate<LocaleRules::Collator::Strength::Tertiary>(a, b);
}

// Secondary strength passes over case but still tells "e" from "é".
int CollateIgnoreCase(std::string_view a, std::string_view b) {
    return collate<LocaleRules::Collator::Strength::Secondary>(a, b);
}

std::u16string ToUtf16(std::string_view text) {
    const icu::UnicodeString units = decode(text);
    // The length is passed along because `getBuffer` promises no closing zero.
    return {units.getBuffer(), static_cast<std::size_t>(units.length())};
}

std::string FromUtf16(std::u16string_view units) {
    return encode({units.data(), static_cast<std::int32_t>(units.size())});
}

int Utf16Length(std::string_view text) {
    return decode(text).length();
}

std::string Utf16Prefix(std::string_view text, int units) {
    const std::string_view rest = dropWhile(text, [&](UChar32 character) {
        const int width = U16_LENGTH(character);
        // Compares the units left before this character and takes its width off, never going below
        // 0. With 2 units, "a😀b" spends 1 on "a", then has 1 left for a pair that needs 2, so the
        // result is "a".
        return std::exchange(units, std::max(units, width) - width) >= width;
    });
    return std::string(text.substr(0, text.size() - rest.size()));
}

std::string WithoutMarks(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decomposer = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* composer = icu::Normalizer2::getNFCInstance(status);
    // Must come before the instances are used, since they are null after a failure.
    check(status);

    const std::string decomposed = encode(decomposer->normalize(decode(text), status));
    icu::UnicodeString bare;
    for (std::string_view rest = decomposed; !rest.empty();) {
        const UChar32 character = popFront(rest);
        // "é" was split into "e" and U+0301, and only the "e" is kept. Spacing marks stay.
        if (u_charType(character) != U_NON_SPACING_MARK) bare.append(character);
    }
    // Joins what decomposition split but nothing removed, such as Korean syllables.
    const icu::UnicodeString composed = composer->normalize(bare, status);
    check(status);
    return encode(composed);
}

std::string TrimFormatCharacters(std::string_view text) {
    return std::string(dropWhile(text, [](UChar32 character) { return u_charType(character) == U_FORMAT_CHAR; }));
}

bool Matches(std::string_view text, std::string_view pattern) {
    return LocaleRules::Matches(text, pattern);
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty) {
    std::vector<std::string> parts;
    // `<=` lets a separator at the end yield a last empty part: "a," gives "a" and "". An empty
    // text gives one empty part, or none with `Drop`.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start || empty == EmptyParts::Keep) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
    std::string joined;
    for (const std::string& part : parts) {
        // The address tells the first part, so an empty first part is still followed by a
        // separator.
        if (&part != parts.data()) joined += separator;
        joined += part;
    }
    return joined;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at 0 for ever.
    if (from.empty()) return std::string(text);
    std::string replaced;
    // The search goes on behind the match, so "aaa" with "aa" replaced by "b" becomes "ba".
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from)) {
        replaced.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return replaced.append(text);
}

std::string DecimalSeparator(const std::string& locale) {
    return LocaleRules::DecimalSeparator(locale);
}

std::optional<std::int32_t> TryParseInt(std::string_view text) {
    return tryParse<std::int32_t>(text);
}

std::optional<std::int64_t> TryParseLong(std::string_view text) {
    return tryParse<std::int64_t>(text);
}

std::optional<float> TryParseFloat(std::string_view text) {
    return tryParse<float>(text);
}

std::optional<double> TryParseDouble(std::string_view text) {
    return tryParse<double>(text);
}

std::optional<bool> TryParseBool(std::string_view text) {
    const std::string word = folded(Trim(text));
    if (word != "true" && word != "false") return std::nullopt;
    return word == "true";
}

}  // namespace kvr::core::Strings
