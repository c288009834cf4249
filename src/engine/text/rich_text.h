#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/maths/color.h"

namespace kvr::engine {

/// How a span differs from its label.
struct SpanStyle {
    std::optional<Color> color;
    /// A size of its own, or 0 for the label's times `scale`.
    float size = 0;
    float scale = 1;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
};

struct TextSpan {
    std::string text;
    SpanStyle style;
    /// The name of the icon that stands in place of the text.
    std::string icon;
};

/// For each name in `<style=name>`, the opening tags that it stands for.
using TextStyles = OrderedMap<std::string, std::string>;

/// Understands `<b>`, `<i>`, `<u>`, `<color=#rrggbbaa>`, `<size=20>`, `<size=80%>`, `<style=name>`, `<sprite=name>`
/// and `<br>`. Any other tag stays in the text as written, and a closing tag that closes nothing is dropped.
std::vector<TextSpan> ParseRichText(std::string_view markup, const TextStyles& styles = {});

}  // namespace kvr::engine
