/*
 * Checks text from markup to measured lines: how tags become styled spans, what the cache of
 * shaped texts keeps, and how labels measure, wrap and place the caret. The cache tests use a
 * cache of their own and log each callback, so the log shows what was computed rather than reused.
 * The label tests compare one label with another instead of with fixed widths, so they hold for
 * whatever font is loaded. Labels are measured right after a write, without a step.
 */
#include "engine/canvas/graphics/rich_label.h"
#include "engine/canvas/graphics/shaped_text_cache.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

/// The spans with a letter for each style: "[b:bold]".
std::string summarise(std::string_view markup) {
    std::string summary;
    // Defines one named style, "ai", as italic and green. A tag <style=ai> therefore shows up as
    // the marks "i" and "#00FF00FF".
    for (const auto& [text, style, icon] : ParseRichText(markup, {{"ai", "<i><color=#0f0>"}})) {
        const std::string marks = std::string(style.bold ? "b" : "") + (style.italic ? "i" : "") +
                                  (style.color ? "#" + ToHexRgba(*style.color) : "");
        summary += !icon.empty() ? "{" + icon + "}" : marks.empty() ? text : "[" + marks + ":" + text + "]";
    }
    return summary;
}

TEST(RichText, StylesSpansAndTakesFaultyMarkupInItsStride) {
    // Spans may close out of order: in the second case bold ends while italic runs on. Stray
    // closing tags vanish, but unknown tags and bad values stay as text. An unknown style name
    // drops its tags and leaves the words plain. One closing break is dropped, even inside a
    // colour or after an icon, so "a\n\n" keeps one of its two.
    const std::pair<const char*, const char*> cases[] = {
        {"a <b>b <color=#ff000080>c</color></b> d", "a [b:b ][b#FF000080:c] d"},
        {"<b>a<i>b</b>c", "[b:a][bi:b][i:c]"},
        {"a</b></color>b", "ab"},
        {"1 < 2 <b>3</b> > <3 <blink>x</blink> <", "1 < 2 [b:3] > <3 <blink>x</blink> <"},
        {"<color=nope>a<size=99999999999>b<>", "<color=nope>a<size=99999999999>b<>"},
        {"<style=ai>a</style><style=unknown>b</style>", "[i#00FF00FF:a]b"},
        {"a<br><sprite name=\"coin\">b", "a\n{coin}b"},
        {"<color=#ffffff>a\n</color>", "[#FFFFFFFF:a]"},
        {"a\n\n", "a\n"},
        {"a<br><sprite name=\"coin\"><br>", "a\n{coin}"},
    };
    for (const auto& [markup, expected] : cases) EXPECT_EQ(summarise(markup), expected);
}

TEST(ShapedTexts, KeepTheTextsUsedLatelyAndShapeAgainOnlyWhatWasLetGo) {
    ShapedTextCache cache(2);
    std::vector<std::string> shapings;
    const auto shape = [&](const std::string& text, int style = 0) {
        Fingerprint content;
        content.Add(style);
        // The callback runs when the cache has no entry for this text and content, so shapings
        // lists the misses.
        return cache.Shape(text, content, [&] {
            shapings.push_back(text);
            ShapedText shaped;
            shaped.text = text;
            return shaped;
        });
    };
    const std::string longText(ShapedTextCache::longestText + 1, 'a');
    // With room for two, the entry unused for longest goes. Brann pushes out Ada, as Join was used
    // in between, and the second Ada then pushes out Brann. The same text with another style is an
    // entry of its own, and a text over the length limit is shaped at each call.
    for (const std::string text : {"Join", "Ada", "Join", "Brann", "Join", "Ada"}) EXPECT_EQ(shape(text).text, text);
    shape("Join", 1);
    shape(longText);
    shape(longText);
    EXPECT_EQ(shapings, (std::vector<std::string>{"Join", "Ada", "Brann", "Ada", "Join", longText, longText}));
    EXPECT_EQ(cache.Count(), 2);
}

TEST(ShapedTexts, KeepTheLastSizesOfEachTextAndMeasureOnlyAnotherSettingAgain) {
    ShapedTextCache cache;
    std::vector<float> measured;
    const auto measure = [&](const std::string& text, float width) {
        Fingerprint setting;
        setting.Add(width);
        const auto setOut = [&](const ShapedText&) {
            measured.push_back(width);
            return Vector2(width, 1);
        };
        return cache.Measure(text, {}, [&] { return ShapedText(); }, setting, setOut);
    };
    // Four sizes are kept for a text. At 5 the kept ones are 2, 1, 3 and 4 from oldest to latest
    // use, so 2 goes and is measured again later, while 1 and 5 are still there.
    const float widths[] = {1, 2, 1, 3, 4, 5, 1, 2, 5};
    for (const float width : widths) EXPECT_EQ(measure("Join", width), Vector2(width, 1));
    EXPECT_EQ(measure("Leave", 1), Vector2(1, 1));
    EXPECT_EQ(measured, (std::vector<float>{1, 2, 3, 4, 5, 2, 1}));
    // A text over the limit yields no size at all, so a caller must be ready to measure it by
    // other means.
    EXPECT_FALSE(measure(std::string(ShapedTextCache::longestText + 1, 'a'), 1));
}

class Text : public kvr::testing::EngineTest {
public:
    // Makes a new object at each call. The default width is ample, so short texts stay on one
    // line.
    Ref<RichLabel> label(std::string text, Vector2 size = {2000, 500}) {
        const Ref<RichLabel> made = SceneObject::CreateRect("Label")->AddComponent<RichLabel>();
        made->rectTransform().SetSizeDelta(size);
        made->fontSize = 20;
        made->text = std::move(text);
        return made;
    }
    float widthOf(std::string text) { return label(std::move(text))->PreferredWidth(); }
};

TEST_F(Text, IsKernedAndComposesAccents) {
    EXPECT_LT(widthOf("AV"), widthOf("A") + widthOf("V") - 0.5F);
    EXPECT_FLOAT_EQ(widthOf("e\u0301"), widthOf("é"));
    EXPECT_GT(widthOf("<b>wide</b>"), widthOf("wide"));
    // Tags do not count, and a letter of several bytes counts once.
    EXPECT_EQ(label("<b>Grüße</b>")->CharacterCount(), 5);
}

TEST_F(Text, LabelsThatSayTheSameStillMeasureInTheirOwnStyle) {
    const float plain = widthOf("brass");
    const auto upper = label("brass");
    upper->upperCase = true;
    const auto bold = label("brass");
    bold->weight = FontWeight::Bold;
    const auto rich = label("brass");
    // Without markup the tags are letters to be shown, which makes this wider than the same string
    // read as bold.
    rich->richText = false;
    rich->text = "<b>brass</b>";
    EXPECT_GT(upper->PreferredWidth(), plain);
    EXPECT_GT(bold->PreferredWidth(), plain);
    EXPECT_GT(rich->PreferredWidth(), widthOf("<b>brass</b>"));
    EXPECT_FLOAT_EQ(widthOf("brass"), plain);
}

TEST_F(Text, LabelsThatSayTheSameShareOnlyTheSizesOfTheSameSetting) {
    const float small = widthOf("brass city");
    const auto large = label("brass city");
    large->fontSize = 40;
    EXPECT_NEAR(large->PreferredWidth(), 2 * small, 1);
    const auto narrow = label("brass city", {widthOf("brass"), 500});
    const auto wide = label("brass city", {2 * small, 500});
    EXPECT_FLOAT_EQ(narrow->PreferredHeight(), 2 * wide->PreferredHeight());
    const auto unwrapped = label("brass city", {widthOf("brass"), 500});
    unwrapped->wrap = false;
    EXPECT_FLOAT_EQ(unwrapped->PreferredHeight(), wide->PreferredHeight());
    // Same text and width as the unwrapped label measured just before, so a size shared without
    // regard to wrap would show here as one line.
    EXPECT_FLOAT_EQ(label("brass city", {widthOf("brass"), 500})->PreferredHeight(), narrow->PreferredHeight());
}

TEST_F(Text, AChangedTextOrOneThatTheCacheLetGoIsShapedAgainAndMeasuresTheSame) {
    const auto changing = label("brass");
    const float brass = changing->PreferredWidth();
    changing->text = "brass city";
    EXPECT_FLOAT_EQ(changing->PreferredWidth(), widthOf("brass city"));
    // These texts are there to crowd "brass" out of the cache. If it had room for them all, the
    // test would still pass but no longer cover a text shaped again.
    for (int name = 0; name < 600; ++name) widthOf("Host " + std::to_string(name));
    changing->text = "brass";
    EXPECT_FLOAT_EQ(changing->PreferredWidth(), brass);
    EXPECT_FLOAT_EQ(widthOf("brass"), brass);
}

TEST_F(Text, WrapsBetweenWordsAndMeasuresAtOnce) {
    const auto wrapped = label("brass city", {widthOf("brass city"), 500});
    const float oneLine = wrapped->PreferredHeight();
    EXPECT_EQ(wrapped->LineCount(), 1);

    // A closing break ends the last line of markup, as in a chat line; a text field's plain text opens a line there
    // for its caret.
    wrapped->text = "brass city brass city\n";
    EXPECT_EQ(wrapped->LineCount(), 2);
    EXPECT_FLOAT_EQ(wrapped->PreferredHeight(), 2 * oneLine);
    wrapped->richText = false;
    EXPECT_EQ(wrapped->LineCount(), 3);
    EXPECT_FLOAT_EQ(wrapped->PreferredHeight(), 3 * oneLine);
    // The space at which a line breaks adds nothing to its width.
    EXPECT_FLOAT_EQ(wrapped->RenderedSize().x, widthOf("brass city"));
}

TEST_F(Text, AParagraphEndsInTwoWordsWhereTheyFitRatherThanOne) {
    const auto wrapped = label("brass city go\nnew", {widthOf("brass city"), 500});
    // Filling each line in turn would also give three lines, "brass city", "go" and "new", so the
    // width below is what tells the two apart.
    EXPECT_EQ(wrapped->LineCount(), 3);
    EXPECT_FLOAT_EQ(wrapped->RenderedSize().x, widthOf("city go")) << "brass / city go / new";

    wrapped->text = "a brass citadel";
    wrapped->rectTransform().SetSizeDelta({widthOf("a brass"), 500});
    EXPECT_EQ(wrapped->LineCount(), 2);
    EXPECT_FLOAT_EQ(wrapped->RenderedSize().x, widthOf("a brass")) << "brass citadel would not fit";
}

TEST_F(Text, ShowsASoftHyphenOnlyWhereItBreaks) {
    EXPECT_NEAR(widthOf("Nachzieh\u00ADstapel"), widthOf("Nachziehstapel"), 0.5F);
    // The room suffices for "Nachzieh-" but not for the whole word, so the line breaks at the soft
    // hyphen and shows it.
    const auto narrow = label("Nachzieh\u00ADstapel", {widthOf("Nachziehsta"), 500});
    EXPECT_NEAR(narrow->RenderedSize().x, widthOf("Nachzieh-"), 0.5F);
}

TEST_F(Text, AutoSizeShrinksRatherThanSplitAWord) {
    const auto fitted = label("Schwierigkeitsgrad", {widthOf("Schwierigkeitsgrad") * 0.75F, 500});
    EXPECT_EQ(fitted->LineCount(), 2);
    fitted->autoSize = true;
    EXPECT_EQ(fitted->LineCount(), 1);
    // The room is 0.75 of the word's width at size 20, and 20 x 0.75 = 15.
    EXPECT_NEAR(fitted->RenderedFontSize(), 15, 0.1F);
}

TEST_F(Text, TruncatedTextStaysInItsRectangle) {
    for (const bool wrap : {true, false}) {
        const auto cut = label("one two three four five six seven eight nine ten", {120, 55});
        cut->truncate = true;
        cut->wrap = wrap;
        EXPECT_EQ(cut->LineCount(), wrap ? 2 : 1);
        EXPECT_LE(cut->RenderedSize().x, 120);
    }
}

TEST_F(Text, CaretPlacesAndPointsAgree) {
    const auto field = label("aé b\n\ncd");
    field->alignment = TextAnchor::MiddleCenter;
    // Byte 2 is left out because it lies inside the two bytes of "é", where no caret can stand.
    // Byte 6 is the empty line and 9 the end of the text.
    for (const std::size_t byte : {0, 1, 3, 4, 5, 6, 7, 8, 9})
        EXPECT_EQ(field->ByteAt(field->CaretAt(byte).Center()), byte);
    EXPECT_GT(label("")->CaretAt(0).height, 20);
}

TEST_F(Text, BrokenUtf8AndNoRoomAreHarmless) {
    // A byte that UTF-8 does not know, a lead byte without its follower and a sequence cut off at
    // the end, all in a rectangle of no size.
    EXPECT_GT(label("\xFF\xC3 a\xE2\x82", {0, 0})->RenderedSize().y, 0);
}

TEST_F(Text, AMissingOrDamagedFontIsReportedOnceAndReplaced) {
    WriteAsset("fonts/Broken-Regular.otf", "not a font");
    for (const std::string family : {"fonts/Absent", "fonts/Broken"}) {
        for (int i = 0; i < 2; ++i) {
            const auto text = label("text");
            text->font = family;
            EXPECT_EQ(text->PreferredWidth(), widthOf("text"));
        }
        // Two labels asked for the family, yet one message was logged.
        EXPECT_EQ(kvr::testing::Logged::Take(family), 1);
    }
}

}  // namespace
}  // namespace kvr::engine
