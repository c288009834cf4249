/*
 * Stores entries in a vector of slots, whose order is the order of iteration, and finds them
 * through buckets that chain slots by index, so that moving the vector breaks no chain. Erasing
 * empties a slot and shifts it from its chain to a free list, which insertion uses up before it
 * appends. Every change must keep three things in step: an occupied slot is in exactly one chain,
 * an empty one is on the free list, and `count` is the number of occupied slots.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/exceptions.h"

namespace kvr::engine {

/// A hash map that is walked in insertion order; a new entry takes the place of the one erased last, if any.
/// Erasing leaves iterators to the other entries valid, and inserting moves the values. An iterator on an entry that is
/// gone throws when it is read.
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;

    template <class Map, class Entry>
    class Iterator {
    public:
        using value_type = std::pair<K, V>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        // An index of `none`, which `indexOf` gives for an absent key, lies past all slots and so
        // makes an end iterator.
        Iterator(Map* map, std::size_t index) : map(map), index(index) { skipFree(); }

        Entry& operator*() const {
            if (!map || index >= map->slots.size() || !map->slots[index].entry) ThrowCollectionModified();
            return *map->slots[index].entry;
        }
        Entry* operator->() const { return &**this; }
        // Goes through the constructor to skip free slots. What `end()` returns has no map to skip
        // through, so it must not be advanced.
        Iterator& operator++() { return *this = Iterator(map, index + 1); }
        Iterator operator++(int) { return std::exchange(*this, Iterator(map, index + 1)); }
        bool operator==(const Iterator& other) const { return index == other.index; }

    private:
        void skipFree() {
            while (index < map->slots.size() && !map->slots[index].entry) ++index;
            // Any position past the last slot becomes `none`, the index that `end()` has. Loops
            // stop because equality compares the index and not the map.
            if (index >= map->slots.size()) index = none;
        }

        Map* map = nullptr;
        std::size_t index = none;
    };
    using iterator = Iterator<OrderedMap, value_type>;
    using const_iterator = Iterator<const OrderedMap, const value_type>;

    OrderedMap() = default;
    // When a key is repeated, the last value wins but keeps the place of the first.
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) insert_or_assign(key, value);
    }
    OrderedMap(const OrderedMap&) = default;
    OrderedMap(OrderedMap&& other) noexcept { swap(other); }
    // The parameter is already the copy or the moved map, so a copy that throws leaves this map as
    // it was, and the old entries die with the parameter.
    OrderedMap& operator=(OrderedMap other) noexcept {
        swap(other);
        return *this;
    }

    iterator begin() { return {this, 0}; }
    iterator end() { return {}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {}; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    iterator find(const K& key) { return {this, indexOf(key)}; }
    const_iterator find(const K& key) const { return {this, indexOf(key)}; }
    bool contains(const K& key) const { return indexOf(key) != none; }

    /// Null when the key is absent.
    V* TryGet(const K& key) { return const_cast<V*>(std::as_const(*this).TryGet(key)); }
    // The pointer holds until the entry is erased or an insertion moves the slots.
    const V* TryGet(const K& key) const {
        const std::uint32_t index = indexOf(key);
        return index == none ? nullptr : &slots[index].entry->second;
    }

    V& at(const K& key) { return const_cast<V&>(std::as_const(*this).at(key)); }
    const V& at(const K& key) const {
        if (const V* value = TryGet(key)) return *value;
        throw KeyNotFoundException();
    }
    // An absent key is inserted with `V()`, which is 0 for a number.
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    /// Inserts, and throws when the key is there already.
    void Add(const K& key, V value) {
        if (!try_emplace(key, std::move(value)).second) {
            throw ArgumentException("An item with the same key has already been added.");
        }
    }

    void insert_or_assign(const K& key, V value) {
        if (V* existing = TryGet(key)) {
            *existing = std::move(value);
        } else {
            insert({key, std::move(value)});
        }
    }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        // The arguments are not touched when the key is present, so a value passed as an rvalue is
        // still whole.
        if (const std::uint32_t index = indexOf(key); index != none) return {{this, index}, false};
        return {{this, insert({key, V(std::forward<Args>(args)...)})}, true};
    }

    bool erase(const K& key) {
        const std::uint32_t index = indexOf(key);
        if (index == none) return false;
        // Walks to the link that names this slot, be it the bucket's head or the `next` of another
        // slot. With a chain 7, 4, 1 and slot 4 erased, slot 7 then points to 1, slot 4 points to
        // the former head of the free list, and `firstFree` is 4.
        std::uint32_t* link = &buckets[bucketOf(slots[index].hash)];
        while (*link != index) link = &slots[*link].next;
        *link = std::exchange(slots[index].next, std::exchange(firstFree, index));
        --count;
        // The value dies last, when the map is whole again: its destructor may use the map.
        [[maybe_unused]] const auto erased = std::exchange(slots[index].entry, std::nullopt);
        return true;
    }

    void clear() { OrderedMap().swap(*this); }
    /// Room for that many entries before the entries move.
    void reserve(std::size_t capacity) { slots.reserve(capacity); }

    /// The same entries, in any order.
    bool operator==(const OrderedMap& other) const {
        return count == other.count && std::ranges::all_of(*this, [&](const value_type& entry) {
                   const V* value = other.TryGet(entry.first);
                   return value && *value == entry.second;
               });
    }

private:
    static constexpr std::uint32_t none = UINT32_MAX;

    struct Slot {
        std::optional<value_type> entry;
        std::uint32_t hash = 0;
        /// The next slot of the same bucket, or the next free one.
        std::uint32_t next = none;
    };

    // Folds the upper half in, so that hashes differing only there still differ: 0x500000003 gives
    // 5 ^ 3 = 6.
    static std::uint32_t hashOf(const K& key) {
        const std::uint64_t hash = Hash()(key);
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    }
    // Needs at least one bucket, or it divides by zero; `indexOf` leaves early on an empty map and
    // `insert` grows first.
    std::size_t bucketOf(std::uint32_t hash) const { return hash % static_cast<std::uint32_t>(buckets.size()); }

    std::uint32_t indexOf(const K& key) const {
        if (count == 0) return none;
        const std::uint32_t hash = hashOf(key);
        std::uint32_t index = buckets[bucketOf(hash)];
        // The stored hash is compared first, which spares most calls of `Equal` on keys that
        // merely share a bucket.
        while (index != none && !(slots[index].hash == hash && Equal()(slots[index].entry->first, key))) {
            index = slots[index].next;
        }
        return index;
    }

    // Expects an absent key. Both callers look it up first, since a duplicate would be stored
    // unnoticed.
    std::uint32_t insert(value_type entry) {
        if (count == buckets.size()) grow();
        std::uint32_t index = firstFree;
        if (index == none) {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        // For a slot just appended this is `none`, so the free list stays empty.
        firstFree = slots[index].next;
        // Must come before the next step, which moves the key away.
        slots[index].hash = hashOf(entry.first);
        slots[index].entry.emplace(std::move(entry));
        link(index);
        ++count;
        return index;
    }

    void link(std::uint32_t index) { slots[index].next = std::exchange(buckets[bucketOf(slots[index].hash)], index); }

    /// Only a full map grows, so every slot is in use.
    void grow() {
        // Gives 5, 15, 35, 75 buckets and so on. A slot's bucket depends on that number, so all
        // slots are linked anew.
        buckets.assign(buckets.size() * 2 + 5, none);
        for (std::uint32_t index = 0; index < slots.size(); ++index) link(index);
    }

    void swap(OrderedMap& other) noexcept {
        slots.swap(other.slots);
        buckets.swap(other.buckets);
        std::swap(firstFree, other.firstFree);
        std::swap(count, other.count);
    }

    std::vector<Slot> slots;
    // The first slot of each chain, or `none`.
    std::vector<std::uint32_t> buckets;
    std::uint32_t firstFree = none;
    std::size_t count = 0;
};

}  // namespace kvr::engine
