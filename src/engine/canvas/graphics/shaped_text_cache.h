#pragma once

#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/function_ref.h"
#include "engine/drawing/fingerprint.h"
#include "engine/maths/vector.h"
#include "engine/text/shaped_text.h"

namespace kvr::engine {

/// The short texts shaped lately, by their words and then by all else that shaping reads, so that the labels that say
/// the same, such as the captions of a thousand rows' buttons, are shaped once. When full it lets go of the text used
/// least lately, so that a list of more names than it holds does not push out the captions that every row shows.
/// With each text it keeps the last few sizes that layout measured it at, since those rows measure alike too.
class ShapedTextCache {
public:
    static constexpr std::size_t longestText = 256;
    static constexpr std::size_t measuresPerText = 4;

    explicit ShapedTextCache(std::size_t capacity = 512) : capacity(capacity) {}

    /// The text's shaping, by `shape` unless one is held for the same `content` with its fonts still loaded. A text
    /// longer than `longestText` is shaped every time.
    ShapedText Shape(const std::string& text, const Fingerprint& content, FunctionRef<ShapedText()> shape);
    /// The size that `measure` gives the text's shaping in a setting, unless one is held for the same `setting`,
    /// which must cover all that measuring reads besides the shaping. Shapes as `Shape` does; none for a text that
    /// it keeps no shaping of.
    std::optional<Vector2> Measure(const std::string& text, const Fingerprint& content, FunctionRef<ShapedText()> shape,
                                   const Fingerprint& setting, FunctionRef<Vector2(const ShapedText&)> measure);
    std::size_t Count() const { return entries.size(); }

private:
    struct Measured {
        Fingerprint setting;
        Vector2 size;
    };
    struct Entry {
        std::string text;
        Fingerprint content;
        ShapedText shaped;
        /// The most lately measured first.
        std::vector<Measured> measures;
    };
    using Entries = std::list<Entry>;

    /// The entry for the text, made if there is none, and its fonts loaded; null for a text that it does not keep.
    Entry* find(const std::string& text, const Fingerprint& content, FunctionRef<ShapedText()> shape);
    void letGoOfOldest();

    std::size_t capacity;
    /// The most lately used first.
    Entries entries;
    std::unordered_map<std::string, std::vector<Entries::iterator>> byText;
};

}  // namespace kvr::engine
