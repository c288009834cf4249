#include "engine/canvas/graphics/shaped_text_cache.h"

#include <algorithm>

namespace kvr::engine {
namespace {

bool fontsAreLoaded(const ShapedText& shaped) {
    return std::ranges::all_of(shaped.spans, [](const ShapedText::Span& span) { return bool(span.font); });
}

}  // namespace

ShapedText ShapedTextCache::Shape(const std::string& text, const Fingerprint& content,
                                  FunctionRef<ShapedText()> shape) {
    if (text.size() > longestText || capacity == 0) return shape();
    const auto found = byText.find(text);
    if (found != byText.end()) {
        for (const Entries::iterator& entry : found->second) {
            if (entry->content != content) continue;
            // A font that has been unloaded since is loaded again by shaping afresh.
            if (!fontsAreLoaded(entry->shaped)) entry->shaped = shape();
            entries.splice(entries.begin(), entries, entry);
            return entry->shaped;
        }
    }
    ShapedText shaped = shape();
    entries.push_front({text, content, shaped});
    byText[text].push_back(entries.begin());
    if (entries.size() > capacity) letGoOfOldest();
    return shaped;
}

void ShapedTextCache::letGoOfOldest() {
    const Entries::iterator oldest = std::prev(entries.end());
    const auto sameText = byText.find(oldest->text);
    std::erase(sameText->second, oldest);
    if (sameText->second.empty()) byText.erase(sameText);
    entries.erase(oldest);
}

}  // namespace kvr::engine
