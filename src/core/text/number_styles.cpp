/*
 * Writes numbers by a named style such as "N2" or by a picture such as "#,##0.0#". Both kinds are
 * first turned into a `Layout`, and `layOut` then scales the number to a whole one, takes its
 * digits and splits them at the decimal point. Hexadecimal styles bypass this and go to fmt
 * directly. The views in a `Layout` point into the style text, which must outlive it.
 */
#include "core/text/number_styles.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "core/text/strings.h"
#include "engine/base/exceptions.h"

namespace kvr::core {
namespace {

/// A letter and at most two digits.
struct NamedStyle {
    char letter;
    std::optional<int> digits;
};

struct Layout {
    int wholeDigits = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
    bool percent = false;
    std::string_view before;
    std::string_view after;
};

// Anything that is not a letter followed by at most two digits answers empty and is then read as a
// picture.
std::optional<NamedStyle> namedStyle(std::string_view style) {
    if (style.empty() || style.size() > 3 || std::isalpha(static_cast<unsigned char>(style[0])) == 0) return {};
    if (style.find_first_not_of("0123456789", 1) != std::string_view::npos) return {};
    return NamedStyle{style[0], Strings::TryParseInt(style.substr(1))};
}

Layout layoutOf(const NamedStyle& style) {
    // "F", "N" and "P" without a count show two decimals.
    const int decimals = style.digits.value_or(2);
    switch (std::toupper(style.letter)) {
        case 'F':
            return {.minDecimals = decimals, .maxDecimals = decimals};
        case 'N':
            return {.minDecimals = decimals, .maxDecimals = decimals, .grouped = true};
        case 'P':
            return {.minDecimals = decimals, .maxDecimals = decimals, .grouped = true, .percent = true, .after = " %"};
        default:
            // Also reached by "D" and "X" on a `double`, since only the integer overload handles
            // those beforehand.
            throw engine::FormatException("Format specifier was invalid.");
    }
}

/// "0" is a digit that always shows, "#" one that shows when it counts; the text around them is kept.
Layout layoutOfPicture(std::string_view picture) {
    const std::size_t start = picture.find_first_of("0#.");
    // Without any "0" or "#" the search answers `npos`, which wraps to 0 here and so fails the
    // test below.
    const std::size_t end = picture.find_last_of("0#") + 1;
    if (start >= end) throw engine::FormatException("Format specifier was invalid.");
    const std::string_view digits = picture.substr(start, end - start);
    const std::string_view whole = digits.substr(0, digits.find('.'));
    // The clamp covers pictures without a point, where the start would otherwise lie beyond the
    // end. For "#,##0.0#" the fraction is "0#": at least one decimal, at most two.
    const std::string_view fraction = digits.substr(std::min(whole.size() + 1, digits.size()));
    return {.wholeDigits = static_cast<int>(std::ranges::count(whole, '0')),
            .minDecimals = static_cast<int>(fraction.find_last_of('0') + 1),
            .maxDecimals = static_cast<int>(fraction.size()),
            .grouped = whole.find(',') != std::string_view::npos,
            .percent = picture.find('%') != std::string_view::npos,
            .before = picture.substr(0, start),
            .after = picture.substr(end)};
}

std::string wholePart(std::string digits, const Layout& layout) {
    // Strips the padding zeros, then fills up to the required digits: 0 gives "0" for the picture
    // "0.0" but nothing for "#.0".
    digits.erase(0, digits.find_first_not_of('0'));
    digits = fmt::format("{:0>{}}", digits, layout.wholeDigits);
    // Works from the right, so an inserted comma does not shift the places still to come:
    // "1234567" becomes "1234,567", then "1,234,567".
    for (auto at = std::ssize(digits) - 3; layout.grouped && at > 0; at -= 3) digits.insert(at, ",");
    return digits;
}

// Drops trailing zeros down to the minimum, and the point as well when no digit is left.
std::string fractionPart(std::string digits, const Layout& layout) {
    while (std::ssize(digits) > layout.minDecimals && digits.back() == '0') digits.pop_back();
    return digits.empty() ? "" : "." + digits;
}

/// A `long double` holds every 64-bit integer exactly.
std::string layOut(long double number, const Layout& layout) {
    const long double scaled =
        std::round(std::abs(number) * std::pow(10.0L, layout.maxDecimals + (layout.percent ? 2 : 0)));
    // Padding to one digit more than the decimals leaves something before the point: 0.05 with
    // "F2" scales to 5, is written "005" and splits into "0" and "05".
    const std::string digits = fmt::format("{:0{}.0f}", scaled, layout.maxDecimals + 1);
    const std::size_t point = digits.size() - layout.maxDecimals;
    // The sign depends on the rounded value too, so -0.001 with "F2" shows "0.00" without a minus.
    // It stands before any leading text of the picture.
    return fmt::format("{}{}{}{}{}", number < 0 && scaled != 0 ? "-" : "", layout.before,
                       wholePart(digits.substr(0, point), layout), fractionPart(digits.substr(point), layout),
                       layout.after);
}

Layout layoutOf(std::string_view style) {
    const std::optional<NamedStyle> named = namedStyle(style);
    return named ? layoutOf(*named) : layoutOfPicture(style);
}

}  // namespace

std::string StyleNumber(std::int64_t number, std::string_view style) {
    // For a picture the stand-by value has a zero letter, which matches none of the tests below.
    const NamedStyle named = namedStyle(style).value_or(NamedStyle());
    // At least one digit, or zero in style "D0" would come out as empty text.
    const int width = std::max(1, named.digits.value_or(1));
    if (named.letter == 'D' || named.letter == 'd') return layOut(number, {.wholeDigits = width});
    // Negative numbers show their 64-bit two's complement, so -1 gives sixteen "F"s.
    if (named.letter == 'X') return fmt::format("{:0{}X}", static_cast<std::uint64_t>(number), width);
    if (named.letter == 'x') return fmt::format("{:0{}x}", static_cast<std::uint64_t>(number), width);
    return layOut(number, layoutOf(style));
}

std::string StyleNumber(double number, std::string_view style) {
    return layOut(number, layoutOf(style));
}

}  // namespace kvr::core
