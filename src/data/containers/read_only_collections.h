#pragma once

#include <algorithm>
#include <memory>
#include <ranges>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/containers/counted.h"
#include "data/models/same_value.h"
#include "engine/base/ordered_map.h"

namespace kvr::data {

/// A handle through which a plain collection is read, live, by those who must not change it. It has no version.
/// Code that needs the collection only during a call takes a const reference instead.
template <class Items>
class ReadOnlyCollection {
public:
    using value_type = typename Items::value_type;
    using const_iterator = CheckedIterator<Items, typename Items::const_iterator>;

    ReadOnlyCollection() : ReadOnlyCollection(Items()) {}
    /// Over a collection of its own, which never changes.
    explicit ReadOnlyCollection(Items items) : source(std::make_shared<Items>(std::move(items))) {}
    /// Over the owner's collection; none counts as an empty one.
    explicit ReadOnlyCollection(std::shared_ptr<const Items> items)
        : source(items ? std::move(items) : std::make_shared<Items>()) {}
    ReadOnlyCollection(const ReadOnlyCollection&) = default;
    ReadOnlyCollection& operator=(const ReadOnlyCollection&) = default;

    int Count() const { return static_cast<int>(size()); }
    std::size_t size() const { return source->size(); }
    bool empty() const { return source->empty(); }
    const_iterator begin() const { return {*source, source->begin()}; }
    const_iterator end() const { return {*source, source->end()}; }

protected:
    std::shared_ptr<const Items> source;
};

template <class T>
class ReadOnlyList : public ReadOnlyCollection<std::vector<T>> {
public:
    using ReadOnlyCollection<std::vector<T>>::ReadOnlyCollection;

    /// The index is checked.
    decltype(auto) operator[](int index) const { return (*this->source)[CheckedIndex(index, this->size())]; }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    /// -1 when it is absent.
    int IndexOf(const T& item) const {
        const std::vector<T>& items = *this->source;
        const auto found = std::ranges::find_if(items, [&](const T& each) { return SameValue(each, item); });
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
};

template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class ReadOnlyHashSet : public ReadOnlyCollection<std::unordered_set<T, Hash, Equal>> {
public:
    using ReadOnlyCollection<std::unordered_set<T, Hash, Equal>>::ReadOnlyCollection;

    bool Contains(const T& item) const { return this->source->contains(item); }
};

/// One over a `VersionedMap` is made from its `ShareEntries`.
template <class K, class V>
class ReadOnlyDictionary : public ReadOnlyCollection<engine::OrderedMap<K, V>> {
public:
    using ReadOnlyCollection<engine::OrderedMap<K, V>>::ReadOnlyCollection;

    /// Throws `KeyNotFoundException` for an absent key.
    const V& operator[](const K& key) const { return this->source->at(key); }
    /// Null for an absent key; valid until the next change.
    const V* TryGetValue(const K& key) const { return this->source->TryGet(key); }
    bool ContainsKey(const K& key) const { return this->source->contains(key); }
    auto Keys() const { return std::views::keys(*this->source); }
    auto Values() const { return std::views::values(*this->source); }
};

}  // namespace kvr::data
