#include "engine/base/global.h"

#include <mutex>
#include <optional>
#include <vector>

namespace kvr::engine::Globals {
namespace {

struct Entry {
    std::atomic<void*>* slot;
    void (*destroy)(void*);
};

struct Built {
    std::recursive_mutex mutex;
    std::vector<Entry> entries;
};

/// Never destroyed: a global may be asked for while the process exits.
Built& built() {
    static Built& all = *new Built;
    return all;
}

std::optional<Entry> takeNewest() {
    std::scoped_lock lock(built().mutex);
    if (built().entries.empty()) return std::nullopt;
    Entry newest = built().entries.back();
    built().entries.pop_back();
    return newest;
}

}  // namespace

void* Build(std::atomic<void*>& slot, void* (*create)(), void (*destroy)(void*)) {
    std::scoped_lock lock(built().mutex);
    if (!slot) {
        slot = create();
        built().entries.push_back({&slot, destroy});
    }
    return slot;
}

void Reset() {
    // Unlocked while a destructor runs, since it may join a thread that is asking for another global.
    while (std::optional<Entry> entry = takeNewest()) entry->destroy(entry->slot->exchange(nullptr));
}

}  // namespace kvr::engine::Globals
