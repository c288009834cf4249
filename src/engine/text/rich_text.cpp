/*
 * Splits markup into spans, each with text or an icon and one style. The parser walks the markup
 * once and keeps a list of open tags; at each tag it obeys, it computes the style afresh from that
 * list and starts a new span. Anything it does not accept as a tag stays in the text as written.
 * Empty spans are dropped at the end.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <charconv>

namespace kvr::engine {
namespace {

// Its views point into the markup or a named style's text, which must outlive the tag.
struct Tag {
    std::string_view name;
    std::string_view value;
    bool closes = false;
};

/// `text` is what stands between the angle brackets.
Tag readTag(std::string_view text) {
    const bool closes = text.starts_with('/');
    if (closes) text.remove_prefix(1);
    const std::size_t equals = text.find('=');
    std::string_view value = equals == std::string_view::npos ? "" : text.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // The name ends at the first space or equals sign, the value is all that follows the equals
    // sign: sprite name="coin" reads as name sprite, value coin.
    return {text.substr(0, std::min(equals, text.find(' '))), value, closes};
}

bool applySize(std::string_view value, SpanStyle& style) {
    const bool isShare = value.ends_with('%');
    if (isShare) value.remove_suffix(1);
    int number = 0;
    const char* end = value.data() + value.size();
    // An empty or overflowing number leaves 0 and fails the range check; trailing characters fail
    // the end check.
    if (std::from_chars(value.data(), end, number).ptr != end || number < 1 || number > 500) return false;
    // Each form resets the other: "24" gives size 24 and scale 1, "150%" gives size 0 and scale
    // 1.5. Nested shares therefore replace each other and do not multiply.
    style.size = isShare ? 0 : static_cast<float>(number);
    style.scale = isShare ? static_cast<float>(number) / 100 : 1;
    return true;
}

/// False for a tag that is not one of those that set a style by themselves.
bool applyTag(const Tag& tag, SpanStyle& style) {
    if (tag.name == "b") return style.bold = true;
    if (tag.name == "i") return style.italic = true;
    if (tag.name == "u") return style.underlined = true;
    if (tag.name == "size") return applySize(tag.value, style);
    const std::optional<Color> color = tag.name == "color" ? ParseHexColor(tag.value) : std::nullopt;
    if (color) style.color = color;
    return color.has_value();
}

class Parser {
public:
    explicit Parser(const TextStyles& styles) : styles(styles) {}

    std::vector<TextSpan> Parse(std::string_view markup) {
        while (!markup.empty()) {
            // Starts past the first character, which may itself be a bracket. If another opening
            // bracket comes before the closing one, the first is plain text.
            const std::size_t end = markup.find_first_of("<>", 1);
            const bool isTag = markup.front() == '<' && end != std::string_view::npos && markup[end] == '>';
            if (isTag && obey(readTag(markup.substr(1, end - 1)))) {
                markup.remove_prefix(end + 1);
                continue;
            }
            // Takes at least one character, even a bracket that opened no tag, so the loop always
            // advances.
            const std::string_view plain = markup.substr(0, markup.find('<', 1));
            spans.back().text += plain;
            markup.remove_prefix(plain.size());
        }
        closeLastLine();
        std::erase_if(spans, [](const TextSpan& span) { return span.text.empty() && span.icon.empty(); });
        return std::move(spans);
    }

private:
    static constexpr std::size_t deepest = 32;

    bool obey(const Tag& tag) {
        if (tag.closes) return close(tag.name);
        if (tag.name == "br") {
            spans.back().text += '\n';
            return true;
        }
        if (tag.name == "sprite") {
            spans.push_back({.style = currentStyle(), .icon = std::string(tag.value)});
        } else if (SpanStyle trial; tag.name != "style" && !applyTag(tag, trial)) {
            return false;
        } else if (open.size() < deepest) {
            open.push_back(tag);
        }
        // After an icon too, so that the text behind it gets a span of its own.
        spans.push_back({.style = currentStyle()});
        return true;
    }

    bool close(std::string_view name) {
        constexpr std::array known{"b", "i", "u", "color", "size", "style"};
        if (std::ranges::find(known, name) == known.end()) return false;
        const auto latest = std::ranges::find(open.rbegin(), open.rend(), name, &Tag::name);
        // The latest tag of that name goes, even from the middle: closing b after opening b and
        // then i leaves i open. With none open, the closing tag is still swallowed.
        if (latest != open.rend()) open.erase(std::prev(latest.base()));
        spans.push_back({.style = currentStyle()});
        return true;
    }

    /// A break with nothing after it but tags ends the last line instead of opening an empty one below it, so that a
    /// text written line by line is as tall as its lines.
    void closeLastLine() {
        const auto last = std::ranges::find_if(spans.rbegin(), spans.rend(), [](const TextSpan& span) {
            return !span.text.empty() || !span.icon.empty();
        });
        // Just one break goes, so a text ending in two keeps an empty last line.
        if (last != spans.rend() && last->icon.empty() && last->text.ends_with('\n')) last->text.pop_back();
    }

    SpanStyle currentStyle() const {
        SpanStyle style;
        // Outermost first, so that inner tags override. Open tags have passed obey, so the ones
        // applyTag refuses here are named styles.
        for (const Tag& tag : open) {
            if (!applyTag(tag, style)) applyNamedStyle(std::string(tag.value), style);
        }
        return style;
    }

    void applyNamedStyle(const std::string& name, SpanStyle& style) const {
        if (!styles.contains(name)) return;
        const std::string_view tags = styles.at(name);
        for (std::size_t at = tags.find('<'); at != std::string_view::npos; at = tags.find('<', at + 1)) {
            // The result is ignored: a style tag inside a named style does nothing, so styles
            // cannot recurse.
            applyTag(readTag(tags.substr(at + 1, tags.find('>', at) - at - 1)), style);
        }
    }

    const TextStyles& styles;
    std::vector<Tag> open;
    // Starts with one span, so that back() is valid before the first tag.
    std::vector<TextSpan> spans{1};
};

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view markup, const TextStyles& styles) {
    return Parser(styles).Parse(markup);
}

}  // namespace kvr::engine
