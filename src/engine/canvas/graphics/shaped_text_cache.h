#pragma once

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/function_ref.h"
#include "engine/drawing/fingerprint.h"
#include "engine/text/shaped_text.h"

namespace kvr::engine {

/// The short texts shaped lately, by their words and then by all else that shaping reads, so that the labels that say
/// the same, such as the captions of a thousand rows' buttons, are shaped once. When full it lets go of the text used
/// least lately, so that a list of more names than it holds does not push out the captions that every row shows.
class ShapedTextCache {
public:
    static constexpr std::size_t longestText = 256;

    explicit ShapedTextCache(std::size_t capacity = 512) : capacity(capacity) {}

    /// The text's shaping, by `shape` unless one is held for the same `content` with its fonts still loaded. A text
    /// longer than `longestText` is shaped every time.
    ShapedText Shape(const std::string& text, const Fingerprint& content, FunctionRef<ShapedText()> shape);
    std::size_t Count() const { return entries.size(); }

private:
    struct Entry {
        std::string text;
        Fingerprint content;
        ShapedText shaped;
    };
    using Entries = std::list<Entry>;

    void letGoOfOldest();

    std::size_t capacity;
    /// The most lately used first.
    Entries entries;
    std::unordered_map<std::string, std::vector<Entries::iterator>> byText;
};

}  // namespace kvr::engine
