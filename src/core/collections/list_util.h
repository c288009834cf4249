#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ranges>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/collections/sequences.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "engine/random/random.h"
#include "engine/time/time.h"

namespace kvr::core {

/// What the standard algorithms lack. A collection is a standard container, or has `Add`, `Remove` and `Contains`.
namespace ListUtil {

/// Permutes the items from `startingIndex` on. A seed gives the same order on every device; the default is the clock.
template <std::ranges::random_access_range List>
void Shuffle(List& list, int startingIndex = 0, std::optional<std::int32_t> seed = std::nullopt) {
    if (startingIndex < 0) throw engine::ArgumentOutOfRangeException("startingIndex must not be negative.");
    engine::SeededRandom random(seed ? *seed : static_cast<std::int32_t>(engine::Time::LocalTicks()));
    const auto first = std::ranges::begin(list);
    for (auto end = static_cast<int>(std::ranges::size(list)); end > startingIndex; --end) {
        std::iter_swap(first + random.Next(startingIndex, end), first + end - 1);
    }
}

namespace detail {
/// A list is walked by index, its count read again before each step, so that `collection` may be `other` itself; each
/// item is copied before `visit`, which may remove it.
void ForEachOf(const auto& other, auto visit) {
    if constexpr (std::ranges::random_access_range<decltype(other)> && std::ranges::sized_range<decltype(other)>) {
        for (std::size_t index = 0; index < std::ranges::size(other); ++index) {
            const auto item = std::ranges::begin(other)[index];
            visit(item);
        }
    } else {
        for (const auto& item : other) visit(item);
    }
}

void AddIfMissing(auto& collection, const auto& item) {
    if constexpr (requires { collection.Contains(item); }) {
        if (!collection.Contains(item)) collection.Add(item);
    } else if constexpr (requires { collection.contains(item); }) {
        // A multiset would take a second copy.
        if (!collection.contains(item)) collection.insert(item);
    } else if (std::ranges::find(collection, item) == collection.end()) {
        collection.push_back(item);
    }
}

void RemoveOne(auto& collection, const auto& item) {
    if constexpr (requires { collection.Remove(item); }) {
        collection.Remove(item);
    } else if constexpr (requires { collection.contains(item); }) {
        // Erasing by key would take every copy from a multiset.
        if (const auto found = collection.find(item); found != collection.end()) collection.erase(found);
    } else if (const auto found = std::ranges::find(collection, item); found != collection.end()) {
        collection.erase(found);
    }
}
}  // namespace detail

void NonAllocatingUnionWith(auto& collection, const auto& other) {
    detail::ForEachOf(other, [&](const auto& item) { detail::AddIfMissing(collection, item); });
}

/// Removes one occurrence for each item of `other`, which may be `collection` itself.
void NonAllocatingExceptWith(auto& collection, const auto& other) {
    detail::ForEachOf(other, [&](const auto& item) { detail::RemoveOne(collection, item); });
}

/// A copy with one occurrence removed for each item of `toRemoves`.
template <std::ranges::input_range Range>
std::vector<ItemOf<Range>> Without(const Range& collection, const auto& toRemoves) {
    std::vector<ItemOf<Range>> rest;
    for (const auto& item : collection) rest.push_back(item);
    NonAllocatingExceptWith(rest, toRemoves);
    return rest;
}

/// -1 when there is none.
int FirstIndexOf(const auto& sequence, auto condition) {
    int index = 0;
    for (const auto& item : sequence) {
        if (std::invoke(condition, item)) return index;
        ++index;
    }
    return -1;
}

template <class Equal = std::equal_to<>>
int NonAllocatingIndexOf(const auto& array, const auto& item, Equal comparer = {}) {
    return FirstIndexOf(array, [&](const auto& each) { return comparer(each, item); });
}

template <class Equal = std::equal_to<>>
bool ArrayContains(const auto& array, const auto& item, Equal comparer = {}) {
    return NonAllocatingIndexOf(array, item, comparer) != -1;
}

bool IsEmpty(const std::ranges::range auto& sequence) {
    return std::ranges::begin(sequence) == std::ranges::end(sequence);
}

/// The same items, as often each, in any order.
template <std::ranges::input_range Range>
bool HasSameContents(const Range& a, const auto& b) {
    std::unordered_map<ItemOf<Range>, int> surplus;
    for (const auto& item : a) ++surplus[item];
    for (const auto& item : b) --surplus[item];
    return std::ranges::all_of(surplus, [](const auto& entry) { return entry.second == 0; });
}

/// The earliest item that no other `beats`; none for an empty sequence.
template <std::ranges::input_range Range>
std::optional<ItemOf<Range>> Best(const Range& sequence, auto beats) {
    std::optional<ItemOf<Range>> best;
    for (const auto& item : sequence) {
        if (!best || beats(item, *best)) best.emplace(item);
    }
    return best;
}

namespace detail {
template <class T>
bool IsNullItem(const T& item) {
    if constexpr (requires { item == nullptr; }) {
        return item == nullptr;
    } else if constexpr (requires { item.has_value(); }) {
        return !item.has_value();
    } else {
        return false;
    }
}

/// What a non-null item is ordered by: a pointer's pointee, else the item itself.
template <class T>
decltype(auto) OrderedValue(const T& item) {
    if constexpr (requires {
                      item == nullptr;
                      *item;
                  }) {
        return *item;
    } else {
        return (item);
    }
}

/// The extreme of the items that are not null; a sequence of nulls only gives null, an empty one calls `def`.
template <std::ranges::input_range Range>
ItemOf<Range> ExtremeOrElse(const Range& sequence, auto beats, auto def) {
    if (std::ranges::begin(sequence) == std::ranges::end(sequence)) return def();
    std::optional<ItemOf<Range>> best;
    for (const auto& item : sequence) {
        if (!IsNullItem(item) && (!best || beats(OrderedValue(item), OrderedValue(*best)))) best.emplace(item);
    }
    return best ? *best : ItemOf<Range>{};
}
}  // namespace detail

/// Null items are passed over, and pointers are ordered by what they point to; `def` is called only for an empty
/// sequence.
template <std::ranges::input_range Range>
ItemOf<Range> MinOrElse(const Range& sequence, auto def) {
    return detail::ExtremeOrElse(sequence, std::less<>(), def);
}

template <std::ranges::input_range Range>
ItemOf<Range> MaxOrElse(const Range& sequence, auto def) {
    return detail::ExtremeOrElse(sequence, std::greater<>(), def);
}

/// `cmp` is a three-way comparison. The earliest wins among equals, and an empty sequence throws.
template <std::ranges::input_range Range>
ItemOf<Range> MinBy(const Range& sequence, auto cmp) {
    if (auto best = Best(sequence, [&](const auto& x, const auto& y) { return cmp(x, y) < 0; })) return *best;
    throw engine::InvalidOperationException("No elements in IEnumerable for MinBy");
}

template <std::ranges::input_range Range>
ItemOf<Range> MaxBy(const Range& sequence, auto cmp) {
    if (auto best = Best(sequence, [&](const auto& x, const auto& y) { return cmp(x, y) > 0; })) return *best;
    throw engine::InvalidOperationException("No elements in IEnumerable for MaxBy");
}

/// Calls `action` when `pointer` leads to a `T`, and tells whether it did.
template <class T>
bool As(const auto& pointer, auto action) {
    T* typed = pointer ? dynamic_cast<T*>(&*pointer) : nullptr;
    if (typed) std::invoke(action, *typed);
    return typed != nullptr;
}

/// `func` of what a pointer or an optional holds, or the default of its result when there is nothing.
auto AndAnd(const auto& in, auto func) {
    using Result = std::remove_cvref_t<decltype(std::invoke(func, *in))>;
    return in ? Result(std::invoke(func, *in)) : Result();
}

}  // namespace ListUtil

/// The entry points that chains of calls know; they are `ListUtil`'s own.
namespace KVREnumerable {

using ListUtil::AndAnd;
using ListUtil::As;
using ListUtil::Only;
using ListUtil::PostOrderTraversal;

/// Hands `in` on, so that it can stand inside an expression.
template <class T>
T Log(T in, auto message, bool logging) {
    if (logging) engine::Log::Info(message(in));
    return in;
}

}  // namespace KVREnumerable

/// The entry points that collection code knows; they are `ListUtil`'s own, with texts besides.
namespace CollectionUtil {

using ListUtil::FirstIndexOf;
using ListUtil::HasSameContents;
using ListUtil::IsEmpty;

/// An absent text is empty too.
inline bool IsEmpty(const char* inString) {
    return inString == nullptr || *inString == '\0';
}
inline bool IsEmpty(const std::optional<std::string>& inString) {
    return !inString || inString->empty();
}

}  // namespace CollectionUtil

namespace DictionaryUtil {

/// The result of `defaultValue` is not stored.
template <class Map>
typename Map::mapped_type GetOrElse(const Map& dict, const typename Map::key_type& key, auto defaultValue) {
    const auto found = dict.find(key);
    return found != dict.end() ? found->second : defaultValue();
}

template <class Map>
Map AddCounts(Map self, const Map& other) {
    for (const auto& [key, count] : other) self[key] += count;
    return self;
}

}  // namespace DictionaryUtil
}  // namespace kvr::core
