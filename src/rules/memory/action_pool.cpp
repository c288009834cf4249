#include "rules/memory/action_pool.h"

#include <cstdint>
#include <mutex>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVR_POOL_POISONS 1
#endif
#endif
#ifdef KVR_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace kvr::rules {
namespace {

/// Sizes go up by a pointer: a block's address is a multiple of its size's largest power of two, as a class's size is
/// a multiple of its alignment, so that no block is misaligned up to the slab's own alignment.
constexpr std::size_t Granule = sizeof(void*);
constexpr std::size_t Sizes = ActionPool::LargestBlock / Granule;
/// A slab's header takes a line of its own, so that the blocks stay aligned and apart from it.
constexpr std::size_t HeaderBytes = 64;
/// How many freed blocks of a size a thread lists before it gives them all back.
constexpr std::uint32_t ListedAtMost = 512;
/// How many blocks a thread takes at once when its list is empty.
constexpr std::uint32_t Batch = 128;

struct Free {
    Free* next;
};

std::size_t sizeIndex(std::size_t bytes) {
    return (bytes == 0 ? 0 : bytes - 1) / Granule;
}

std::size_t blockBytes(std::size_t index) {
    return (index + 1) * Granule;
}

// A freed block stays readable only in its link, so that the address sanitizer still reports a use after free.
void poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef KVR_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(Free), bytes - sizeof(Free));
#endif
}

void unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef KVR_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

struct Slab {
    /// In its size's list of slabs with blocks to give, or in the list of empty ones.
    Slab* next = nullptr;
    Slab* previous = nullptr;
    /// Its blocks that are back.
    Free* free = nullptr;
    /// Its blocks that threads have: in use, or on their lists.
    std::uint32_t out = 0;
    /// Its blocks made so far; the rest of it is untouched.
    std::uint32_t made = 0;
    std::uint32_t capacity = 0;
    std::uint32_t index = 0;
    bool listed = false;

    char* blocks() { return reinterpret_cast<char*>(this) + HeaderBytes; }
    static Slab* of(void* block) {
        return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(ActionPool::SlabBytes - 1));
    }
};
static_assert(sizeof(Slab) <= HeaderBytes);

class SlabList {
public:
    Slab* front() const { return head; }
    std::size_t size() const { return count; }

    void push(Slab& slab) {
        slab.previous = nullptr;
        slab.next = head;
        if (head) head->previous = &slab;
        head = &slab;
        slab.listed = true;
        ++count;
    }
    void remove(Slab& slab) {
        (slab.previous ? slab.previous->next : head) = slab.next;
        if (slab.next) slab.next->previous = slab.previous;
        slab.next = slab.previous = nullptr;
        slab.listed = false;
        --count;
    }

private:
    Slab* head = nullptr;
    std::size_t count = 0;
};

/// The slabs of every size, shared by all threads.
class Depot {
public:
    /// Up to `wanted` blocks of that size, linked; at least one. New blocks come in the order of their addresses,
    /// so that actions made one after another lie one after another, which is how a chain steps and frees them.
    Free* take(std::size_t index, std::uint32_t wanted, std::uint32_t& taken) {
        const std::scoped_lock lock(mutex);
        const std::size_t bytes = blockBytes(index);
        Free* first = nullptr;
        Free** last = &first;
        taken = 0;
        while (taken < wanted) {
            Slab* slab = giving[index].front();
            if (!slab) {
                try {
                    slab = &fresh(index);
                } catch (...) {
                    // What was taken is given; only a thread that gets nothing is told.
                    if (taken > 0) break;
                    throw;
                }
                giving[index].push(*slab);
            }
            while (taken < wanted && slab->free) {
                Free* block = slab->free;
                slab->free = block->next;
                *last = block;
                last = &block->next;
                ++slab->out;
                ++taken;
            }
            while (taken < wanted && slab->made < slab->capacity) {
                auto* block = reinterpret_cast<Free*>(slab->blocks() + std::size_t{slab->made} * bytes);
                *last = block;
                last = &block->next;
                ++slab->made;
                ++slab->out;
                ++taken;
            }
            if (!slab->free && slab->made == slab->capacity) giving[index].remove(*slab);
        }
        *last = nullptr;
        return first;
    }

    /// Takes back blocks of that size, linked.
    void give(std::size_t index, Free* blocks) {
        SlabList released;
        {
            const std::scoped_lock lock(mutex);
            while (blocks) {
                Free* block = blocks;
                blocks = block->next;
                Slab& slab = *Slab::of(block);
                block->next = slab.free;
                slab.free = block;
                if (--slab.out == 0) {
                    if (slab.listed) giving[index].remove(slab);
                    --inUse[index];
                    (empty.size() < ActionPool::KeptSlabs ? empty : released).push(slab);
                } else if (!slab.listed) {
                    giving[index].push(slab);
                }
            }
        }
        free(released);
    }

    std::size_t slabsInUse(std::size_t index) {
        const std::scoped_lock lock(mutex);
        return inUse[index];
    }
    std::size_t keptEmpty() {
        const std::scoped_lock lock(mutex);
        return empty.size();
    }
    void release() {
        SlabList released;
        {
            const std::scoped_lock lock(mutex);
            while (Slab* slab = empty.front()) {
                empty.remove(*slab);
                released.push(*slab);
            }
        }
        free(released);
    }

private:
    /// An empty slab for blocks of that size, kept or new.
    Slab& fresh(std::size_t index) {
        void* memory = empty.front();
        if (memory) {
            empty.remove(*static_cast<Slab*>(memory));
        } else {
            memory = ::operator new(ActionPool::SlabBytes, std::align_val_t(ActionPool::SlabBytes));
        }
        unpoison(memory, ActionPool::SlabBytes);
        auto* slab = new (memory) Slab;
        slab->index = static_cast<std::uint32_t>(index);
        slab->capacity = static_cast<std::uint32_t>((ActionPool::SlabBytes - HeaderBytes) / blockBytes(index));
        ++inUse[index];
        return *slab;
    }

    static void free(SlabList& slabs) {
        while (Slab* slab = slabs.front()) {
            slabs.remove(*slab);
            slab->~Slab();
            unpoison(slab, ActionPool::SlabBytes);
            ::operator delete(static_cast<void*>(slab), std::align_val_t(ActionPool::SlabBytes));
        }
    }

    std::mutex mutex;
    SlabList giving[Sizes];
    std::size_t inUse[Sizes] = {};
    SlabList empty;
};

/// Never destroyed: blocks may be freed by static objects destroyed after any of ours.
Depot& depot() {
    static Depot* const shared = new Depot;
    return *shared;
}

/// A thread's lists of freed blocks. It has no destructor, so that it can still be asked after the thread's end
/// gave its blocks back; from then on every block goes to the depot at once.
struct Listed {
    Free* first = nullptr;
    std::uint32_t count = 0;
};
struct ThreadLists {
    Listed sizes[Sizes];
    bool armed = false;
    bool ended = false;
};
thread_local constinit ThreadLists lists{};

void giveBack(std::size_t index) {
    Listed& listed = lists.sizes[index];
    if (!listed.first) return;
    depot().give(index, listed.first);
    listed = {};
}

/// Gives the thread's blocks back when it ends.
struct ThreadEnd {
    ThreadEnd() = default;
    ThreadEnd(const ThreadEnd&) = delete;
    ThreadEnd& operator=(const ThreadEnd&) = delete;
    ~ThreadEnd() {
        for (std::size_t index = 0; index < Sizes; ++index) giveBack(index);
        lists.ended = true;
    }
    bool touched = false;
};
thread_local ThreadEnd threadEnd;

/// The first block that a thread lists, made or freed, has its end give the list back.
void arm() {
    if (lists.armed) return;
    lists.armed = true;
    threadEnd.touched = true;
}

void* takeSlowly(std::size_t index) {
    std::uint32_t taken = 0;
    if (lists.ended) return depot().take(index, 1, taken);
    arm();
    Free* block = depot().take(index, Batch, taken);
    lists.sizes[index] = {block->next, taken - 1};
    return block;
}

}  // namespace

void* ActionPool::Allocate(std::size_t bytes) {
    if (bytes > LargestBlock) return ::operator new(bytes);
    const std::size_t index = sizeIndex(bytes);
    Listed& listed = lists.sizes[index];
    void* block = listed.first;
    if (block) {
        listed.first = listed.first->next;
        --listed.count;
    } else {
        block = takeSlowly(index);
    }
    unpoison(block, blockBytes(index));
    return block;
}

void ActionPool::Deallocate(void* block, std::size_t bytes) noexcept {
    if (bytes > LargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = sizeIndex(bytes);
    auto* freed = static_cast<Free*>(block);
    if (lists.ended) {
        freed->next = nullptr;
        depot().give(index, freed);
        return;
    }
    // A thread may only ever free what others made.
    arm();
    Listed& listed = lists.sizes[index];
    freed->next = listed.first;
    poison(freed, blockBytes(index));
    listed.first = freed;
    if (++listed.count >= ListedAtMost) giveBack(index);
}

std::size_t ActionPool::SlabsInUse(std::size_t bytes) {
    return depot().slabsInUse(sizeIndex(bytes));
}

std::size_t ActionPool::KeptEmpty() {
    return depot().keptEmpty();
}

void ActionPool::GiveBack() {
    for (std::size_t index = 0; index < Sizes; ++index) giveBack(index);
}

void ActionPool::Release() {
    depot().release();
}

}  // namespace kvr::rules
