/*
 * Checks text from placeholders up to localized sentences: formatting, work on characters, number
 * parsing, decoding of UTF-8 streams and look-up by key. The localization cases share the one
 * localizer that L::Localizer returns, so the pairs and the disabled flag of one case last into
 * the next until they are set again.
 */
#include <cmath>
#include <sstream>
#include <tuple>

#include "core/localization/l.h"
#include "core/localization/localizable_text.h"
#include "core/text/string_util.h"
#include "core/text/strings.h"
#include "core/text/utf8_text_reader.h"
#include "support/engine_test.h"

namespace kvr::core {
namespace {

using engine::Value;
using testing::Logged::Take;

TEST(Format, FillsPlaceholders) {
    // Doubled braces stand for themselves, and braces inside an argument are not expanded again.
    // An absent optional and a null print nothing. Widths count characters, so the two-byte é gets
    // two spaces to fill 3. Halves round away from zero, 0.25 to 0.3, and -0.001 loses its sign
    // once it rounds to 0.00.
    const std::pair<std::string, std::string> cases[] = {
        {Format("{1}{0}{1} {{{0}}}", 7, "{0}"), "{0}7{0} {7}"},
        {Format("{0} {1}|{2}|{3}", true, std::optional<int>(), nullptr, engine::LogType::Assert), "True ||Assert"},
        {Format("{0} {1} {2} {3}", 0.1F, 2.0, 1e21, NAN), "0.1 2 1E+21 NaN"},
        {Format("[{0,3}][{0,-3}]", "é"), "[  é][é  ]"},
        {Format("{0:00} {1:D3} {2:X2} {3:N0}", 5, -7, 11, 1234567), "05 -007 0B 1,234,567"},
        {Format("{0:F1} {1:0.##} {2:0%} {3:F2}", 0.25, 1.5F, 0.5, -0.001), "0.3 1.5 50% 0.00"},
        {Format("{0} {1}", Value(3), std::make_shared<LocalizableText>("key")), "3 key"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Format, RefusesFaultyFormats) {
    // Each format gets the single argument 1, so "{1}" fails for want of a second one.
    // "{0,2000000}" asks for too great a width and "{0:Q}" for an unknown form.
    for (const char* format : {"{", "}", "{}", "{1}", "{-0}", "{a}", "{0", "{0{0}}", "{0,}", "{0,2000000}", "{0:Q}"}) {
        EXPECT_THROW(Format(format, 1), engine::FormatException) << format;
    }
}

TEST(Strings, WorkOnCharactersNotBytes) {
    EXPECT_EQ(Strings::ToLower("TITLE.ÉTÉ"), "title.été");
    EXPECT_EQ(Strings::Trim("\u00a0 a é\u3000\n"), "a é");
    // Collation puts é beside e and so before F, although its code point is higher.
    EXPECT_LT(Strings::Collate("é", "F"), 0);
    EXPECT_EQ(Strings::CollateIgnoreCase("É", "é"), 0);
    EXPECT_EQ(StringUtil::RemoveDiacritics("Crème brûlée"), "Creme brulee");
    // Only the leading mark goes; the same character at the end stays.
    EXPECT_EQ(StringUtil::RemoveUnicodeFormatting("\ufeffa\ufeff"), "a\ufeff");
    // The text takes six bytes in UTF-8 yet fits a limit of 4. With a limit of 2 the ellipsis uses
    // one place and leaves one for the "a".
    EXPECT_EQ(StringUtil::Ellipsify("a😀b", 4, "…"), "a😀b");
    EXPECT_EQ(StringUtil::Ellipsify("a😀b", 2, "…"), "a…");
    // The bytes are UTF-16 with the low byte first: the euro sign is U+20AC and gives AC 20.
    EXPECT_EQ(StringUtil::GetBytes("€"), "\xAC\x20");
    EXPECT_EQ(StringUtil::GetString(StringUtil::GetBytes("a😀")), "a😀");
    // Three bytes do not make whole two-byte units.
    EXPECT_THROW(StringUtil::GetString("odd"), engine::ArgumentException);
}

TEST(Strings, FollowTheRulesOfALanguage) {
    const std::tuple<const char*, const char*, bool> matches[] = {
        {"user@example.org", R"(^[^@]+@[^@]+$)", true},
        {"ab", "^b", false},
        {"Élan", R"(^\p{Lu}\p{Ll}+$)", true},
    };
    for (const auto& [text, pattern, found] : matches) EXPECT_EQ(Strings::Matches(text, pattern), found) << pattern;
    EXPECT_THROW(Strings::Matches("a", "(a"), engine::ArgumentException);
    EXPECT_EQ(Strings::DecimalSeparator("de-DE"), ",");
    EXPECT_EQ(Strings::DecimalSeparator("en-US"), ".");
}

TEST(Strings, ParseOnlyWholeNumbersInRange) {
    EXPECT_EQ(Strings::TryParseInt(" +12 "), 12);
    EXPECT_EQ(Strings::TryParseFloat("-1.5"), -1.5F);
    // 2147483648 is one more than the largest 32-bit int, so it is refused rather than wrapped.
    for (const char* text : {"", "+-1", "1x", "1.0", "2147483648"}) EXPECT_FALSE(Strings::TryParseInt(text)) << text;
}

TEST(StringUtil, IntegersReadTheSameInsideAndOutsideTheTable) {
    EXPECT_EQ(StringUtil::IntToString(0), "0");
    EXPECT_EQ(StringUtil::IntToString(1023), "1023");
    // 1023 and 1024 lie on the two sides of the table's end, and -1 lies before its start.
    EXPECT_EQ(StringUtil::IntToString(1024), "1024");
    EXPECT_EQ(StringUtil::IntToString(-1), "-1");
    EXPECT_EQ(StringUtil::IntToString(std::uint64_t{1023}), "1023");
    EXPECT_EQ(StringUtil::IntToString(UINT64_MAX), "18446744073709551615");
}

TEST(StringUtil, AnAbsentItemIsStillSeparated) {
    EXPECT_EQ(StringUtil::mkString(std::vector<std::optional<int>>{1, std::nullopt, 3}, "["), "[1,,3");
}

TEST(UTF8TextReader, CharactersAndLineEndsMaySpanReads) {
    // These sizes let the end of the buffer fall inside the four bytes of the emoji, inside é and
    // between \r and \n.
    for (int bufferSize = 1; bufferSize <= 6; ++bufferSize) {
        // The pair \r\n ends one line, and the lone \r after it ends an empty second one.
        std::istringstream stream("a😀\r\n\rb\né€");
        UTF8TextReader reader(bufferSize);
        reader.SetStream(stream);
        for (const char* line : {"a😀", "", "b"}) EXPECT_EQ(reader.ReadLine(), line);
        EXPECT_EQ(reader.ReadToEnd(), "é€");
        EXPECT_FALSE(reader.ReadLine());
    }
}

TEST(UTF8TextReader, AMessageCutInACharacterDoesNotSpoilTheNext) {
    // E2 82 are the first two of the three bytes of a euro sign. They must be dropped with this
    // stream, or they would run into the "ok" of the next.
    std::istringstream cut("a\xE2\x82");
    std::istringstream next("ok");
    UTF8TextReader reader(16);
    reader.SetStream(cut);
    EXPECT_EQ(reader.ReadToEnd(), "a");
    reader.SetStream(next);
    std::array<char16_t, 3> units{};
    EXPECT_EQ(reader.Read(units), 2);
    EXPECT_EQ(units[0], u'o');
}

TEST(Localization, KeysAreLowerCasedOnlyWhenAskedFor) {
    L::Localizer().SetPairs({{"menu.play", "Play {0}"}, {"Menu.Quit", "Quit"}, {"broken", "{"}});
    EXPECT_EQ(L::LT("Menu.Play", 2), "Play 2");
    EXPECT_EQ(L::LT("menu.play"), "Play {0}");
    // The wanted key is lower-cased but the stored ones are not, so "menu.quit" misses the pair
    // "Menu.Quit" and the key comes back as it was given.
    EXPECT_EQ(L::LT("Menu.Quit"), "Menu.Quit");
    // A missing key is itself used as the format.
    EXPECT_EQ(L::LT("missing {0}", 1), "missing 1");
    // A faulty format is returned unfilled, and the failure is logged instead of thrown.
    EXPECT_EQ(L::LT("broken", 1), "{");
    EXPECT_EQ(Take("FormatException"), 1);

    L::Localizer().SetDisabled(true);
    std::string text;
    EXPECT_FALSE(L::TryLocalize("menu.play", text));
    EXPECT_EQ(text, "menu.play");
}

TEST(Localization, ChangesBetweenTwoReadsCountOnce) {
    ILocalizer& localizer = L::Localizer();
    localizer.Clear();
    localizer.SetDisabled(false);
    // Reading the version closes a batch of changes: the clearing and the enabling count as one,
    // the two changes below as one more. The expected 1 holds only if no read has counted a change
    // before this.
    EXPECT_EQ(localizer.Version(), 1U);
    localizer.SetPairs({{"a", "b"}});
    localizer.RemoveKeys({"a"});
    EXPECT_EQ(localizer.Version(), 2U);
    EXPECT_EQ(localizer.Version(), 2U);
}

TEST(Localization, VariablesAreAppliedInThreePasses) {
    L::Localizer().SetPairs({{"line", "[who] [list] [flag] [inner]"}, {"name", "Ann [n]"}, {"word", "Word"}});
    // The text unfolds in steps: $line$ gives [who], that gives $name$, that gives "Ann [n]", and
    // [n] gives 3.
    LocalizableTextVariables text("$line$", std::make_shared<TextVariables>("[n]", 3));
    // A variable with an empty name is ignored, so "never" does not appear.
    text.WithVar("[who]", "$name$").WithVar("", "never");
    // A list is joined by commas, and the "[list]" inside it is not replaced again. The bool is
    // not filled in, so [flag] stays as written.
    text.TextVars->WithObject("[list]", Value::List{"a", "[list]"})
        .WithObject("[flag]", true)
        .WithObject("[inner]", Value::Of(std::make_shared<LocalizableText>("word")))
        .SanitizeStringMap();
    // The copy has variables of its own, so this change must not reach the original.
    text.Clone()->WithVar("[who]", "other");

    EXPECT_EQ(text.DisplayText(), "Ann 3 a, [list] [flag] Word");
    // A part of the id is enough, and case does not matter.
    EXPECT_TRUE(text.HasId("LINE$"));
}

}  // namespace
}  // namespace kvr::core
