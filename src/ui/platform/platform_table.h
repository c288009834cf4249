#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/ordered_map.h"
#include "ui/platform/platform_util.h"

namespace kvr::ui {

/// An `Entry`, or an object of a class derived from it, for each of some platforms. Scene data gives it as a list of
/// pairs, each a record of a platform and an entry.
template <class Entry>
class PlatformTable {
public:
    /// A second entry for a platform is filed under no platform, and a third throws.
    void Add(std::uint32_t platform, std::shared_ptr<Entry> entry) {
        entries.Add(entries.contains(platform) ? PlatformUtil::UNINITIALIZED : platform, std::move(entry));
    }

    /// That of the current platform, else that of the default one, else null.
    Entry* Current() const {
        const auto* found = entries.TryGet(PlatformUtil::CurrentPlatform());
        if (!found) found = entries.TryGet(PlatformUtil::DefaultPlatform());
        return found ? found->get() : nullptr;
    }

    template <class Pair>
    void SetPairs(const std::vector<Pair>& pairs) {
        entries.clear();
        for (const auto& [platform, entry] : pairs) Add(platform, std::make_shared<typename Pair::Entry>(entry));
    }

    template <class Pair>
    std::vector<Pair> Pairs() const {
        std::vector<Pair> pairs;
        for (const auto& [platform, entry] : entries) {
            pairs.push_back({platform, dynamic_cast<const typename Pair::Entry&>(*entry)});
        }
        return pairs;
    }

private:
    engine::OrderedMap<std::uint32_t, std::shared_ptr<Entry>> entries;
};

}  // namespace kvr::ui
