#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace kvr::rules {

/// Memory for actions and their shared counts: blocks of a few sizes, carved side by side from slabs of 64 kB. Each
/// thread keeps a short list of the blocks that it freed of each size, and takes and gives them back to the slabs a
/// batch at a time, so that making or freeing an action costs a push or a pop of a list, however many small blocks
/// the system's allocator would otherwise have to sort out. A slab whose blocks are all back is kept for the next
/// that is needed, up to a bound, or goes back to the system. Any thread may free a block that another made.
class ActionPool {
public:
    /// The largest block of the pool; a larger request goes to the system.
    static constexpr std::size_t LargestBlock = 256;
    static constexpr std::size_t SlabBytes = std::size_t{64} * 1024;
    /// How many empty slabs are kept for reuse; more go back to the system.
    static constexpr std::size_t KeptSlabs = 256;

    static void* Allocate(std::size_t bytes);
    static void Deallocate(void* block, std::size_t bytes) noexcept;

    /// The slabs that the blocks of that size occupy, whether they are in use or on a thread's list.
    static std::size_t SlabsInUse(std::size_t bytes);
    /// The empty slabs kept for reuse.
    static std::size_t KeptEmpty();
    /// Gives this thread's listed blocks back to their slabs, as the end of the thread does.
    static void GiveBack();
    /// Returns every empty slab to the system.
    static void Release();
};

/// Allocates from the pool; for `std::allocate_shared`.
template <class T>
struct ActionAllocator {
    using value_type = T;

    ActionAllocator() = default;
    template <class U>
    ActionAllocator(const ActionAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t count) {
        if constexpr (alignof(T) > alignof(std::max_align_t)) {
            return std::allocator<T>().allocate(count);
        } else {
            return static_cast<T*>(ActionPool::Allocate(count * sizeof(T)));
        }
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if constexpr (alignof(T) > alignof(std::max_align_t)) {
            std::allocator<T>().deallocate(block, count);
        } else {
            ActionPool::Deallocate(block, count * sizeof(T));
        }
    }

    template <class U>
    bool operator==(const ActionAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

/// `std::make_shared` for actions: the action and its counts in one block of the pool.
template <class T, class... Arguments>
std::shared_ptr<T> MakeAction(Arguments&&... arguments) {
    return std::allocate_shared<T>(ActionAllocator<T>(), std::forward<Arguments>(arguments)...);
}

}  // namespace kvr::rules
