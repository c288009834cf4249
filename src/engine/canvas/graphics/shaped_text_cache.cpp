/*
 * Keeps shaped texts in a list ordered by use, with a map from the words to their list entries.
 * Both public calls go through `find`, which returns a held entry, makes one, or refuses the text.
 * Its pointer lasts only until a later call evicts the entry, so the callers use it at once.
 */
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
    const Entry* entry = find(text, content, shape);
    return entry ? entry->shaped : shape();
}

std::optional<Vector2> ShapedTextCache::Measure(const std::string& text, const Fingerprint& content,
                                                FunctionRef<ShapedText()> shape, const Fingerprint& setting,
                                                FunctionRef<Vector2(const ShapedText&)> measure) {
    Entry* entry = find(text, content, shape);
    if (!entry) return std::nullopt;
    std::vector<Measured>& measures = entry->measures;
    const auto found = std::ranges::find(measures, setting, &Measured::setting);
    if (found != measures.end()) {
        // Brings the found size to the front and shifts the ones before it back by one, so the
        // last is the one to drop.
        std::rotate(measures.begin(), found, std::next(found));
        return measures.front().size;
    }
    if (measures.size() == measuresPerText) measures.pop_back();
    measures.insert(measures.begin(), {setting, measure(entry->shaped)});
    return measures.front().size;
}

ShapedTextCache::Entry* ShapedTextCache::find(const std::string& text, const Fingerprint& content,
                                              FunctionRef<ShapedText()> shape) {
    // A capacity of 0 must stop here, or the eviction below would remove the entry about to be
    // returned.
    if (text.size() > longestText || capacity == 0) return nullptr;
    const auto found = byText.find(text);
    if (found != byText.end()) {
        for (const Entries::iterator& entry : found->second) {
            if (entry->content != content) continue;
            // A font that has been unloaded since is loaded again by shaping afresh, and may measure otherwise.
            if (!fontsAreLoaded(entry->shaped)) {
                entry->shaped = shape();
                // These sizes came from the old shaping.
                entry->measures.clear();
            }
            // Splicing moves the entry without invalidating the iterators that `byText` holds.
            entries.splice(entries.begin(), entries, entry);
            return &*entry;
        }
    }
    entries.push_front({text, content, shape(), {}});
    byText[text].push_back(entries.begin());
    // Evicts after adding; with a capacity of at least 1 the oldest is then never the new entry.
    if (entries.size() > capacity) letGoOfOldest();
    return &entries.front();
}

void ShapedTextCache::letGoOfOldest() {
    const Entries::iterator oldest = std::prev(entries.end());
    const auto sameText = byText.find(oldest->text);
    // The map lets go first, while the entry's text and iterator are still valid. Emptied lists go
    // too, so the map does not grow with every text once seen.
    std::erase(sameText->second, oldest);
    if (sameText->second.empty()) byText.erase(sameText);
    entries.erase(oldest);
}

}  // namespace kvr::engine
