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
/// The owner keeps the collection `Stamped` and writes through `Change`, so that a running iterator throws after any
/// write. Code that needs the collection only during a call takes a const reference instead.
template <class Items>
class ReadOnlyCollection {
public:
    using value_type = typename Items::value_type;
    using Source = Stamped<Items>;
    using const_iterator = CheckedIterator<Source, typename Items::const_iterator>;

    ReadOnlyCollection(const ReadOnlyCollection&) = default;
    ReadOnlyCollection& operator=(const ReadOnlyCollection&) = default;

    int Count() const { return static_cast<int>(size()); }
    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const_iterator begin() const { return {*source, items().begin()}; }
    const_iterator end() const { return {*source, items().end()}; }

protected:
    /// Over a collection of its own, which never changes.
    explicit ReadOnlyCollection(Items items) : source(std::make_shared<Source>(std::move(items))) {}
    /// Over the owner's collection. Throws `ArgumentNullException`, under the name `parameter`, for none.
    ReadOnlyCollection(std::shared_ptr<const Source> owned, const char* parameter) : source(std::move(owned)) {
        if (!source) throw engine::ArgumentNullException(parameter);
    }

    const Items& items() const { return source->Get(); }

private:
    std::shared_ptr<const Source> source;
};

template <class T>
class ReadOnlyList : public ReadOnlyCollection<std::vector<T>> {
    using Base = ReadOnlyCollection<std::vector<T>>;

public:
    using typename Base::Source;

    ReadOnlyList() : Base(std::vector<T>()) {}
    explicit ReadOnlyList(std::vector<T> items) : Base(std::move(items)) {}
    /// Throws `ArgumentNullException` for none.
    explicit ReadOnlyList(std::shared_ptr<const Source> list) : Base(std::move(list), "list") {}

    /// The index is checked.
    decltype(auto) operator[](int index) const { return this->items()[CheckedIndex(index, this->size())]; }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    /// -1 when it is absent.
    int IndexOf(const T& item) const {
        const std::vector<T>& items = this->items();
        const auto found = std::ranges::find_if(items, [&](const T& each) { return SameValue(each, item); });
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
};

template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class ReadOnlyHashSet : public ReadOnlyCollection<std::unordered_set<T, Hash, Equal>> {
    using Base = ReadOnlyCollection<std::unordered_set<T, Hash, Equal>>;

public:
    using typename Base::Source;

    ReadOnlyHashSet() : Base(std::unordered_set<T, Hash, Equal>()) {}
    /// Over the distinct elements, with the set's equality.
    explicit ReadOnlyHashSet(std::unordered_set<T, Hash, Equal> items) : Base(std::move(items)) {}
    /// Over the owner's set; none counts as an empty one.
    explicit ReadOnlyHashSet(std::shared_ptr<const Source> source)
        : Base(source ? std::move(source) : std::make_shared<Source>(), "source") {}

    bool Contains(const T& item) const { return this->items().contains(item); }
};

/// One over a `VersionedMap` is made from its `ShareEntries`. A derived class fills its own entries through the
/// constructor that takes them.
template <class K, class V>
class ReadOnlyDictionary : public ReadOnlyCollection<engine::OrderedMap<K, V>> {
    using Base = ReadOnlyCollection<engine::OrderedMap<K, V>>;

public:
    using typename Base::Source;

    ReadOnlyDictionary() : Base(engine::OrderedMap<K, V>()) {}
    explicit ReadOnlyDictionary(engine::OrderedMap<K, V> entries) : Base(std::move(entries)) {}
    /// Throws `ArgumentNullException` for none.
    explicit ReadOnlyDictionary(std::shared_ptr<const Source> source) : Base(std::move(source), "source") {}

    /// Throws `KeyNotFoundException` for an absent key.
    const V& operator[](const K& key) const { return this->items().at(key); }
    /// Null for an absent key; valid until the next change.
    const V* TryGetValue(const K& key) const { return this->items().TryGet(key); }
    bool ContainsKey(const K& key) const { return this->items().contains(key); }
    /// Walked through the checked entries, so that a change to the source fails the walk as it fails one of them.
    auto Keys() const { return std::views::keys(std::ranges::subrange(this->begin(), this->end())); }
    auto Values() const { return std::views::values(std::ranges::subrange(this->begin(), this->end())); }
};

}  // namespace kvr::data
