#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/containers/versioned_list.h"
#include "engine/base/ordered_map.h"

namespace kvr::data {

/// The reading half of a `VersionedMap`. It is a handle: every copy shows the same live map, has its version, and
/// keeps its content alive. Entries come in the order of `OrderedMap`.
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class ReadOnlyVersionedMap : public virtual core::IVersionedModel {
public:
    using Items = engine::OrderedMap<K, V, Hash, Equal>;
    using value_type = std::pair<K, V>;
    using const_iterator = CheckedIterator<Counted<Items>, typename Items::const_iterator>;

    /// A view of a map that never changes.
    explicit ReadOnlyVersionedMap(Items entries) { source->content.items = std::move(entries); }
    ReadOnlyVersionedMap() = default;
    ReadOnlyVersionedMap(const ReadOnlyVersionedMap&) = default;
    ReadOnlyVersionedMap& operator=(const ReadOnlyVersionedMap&) = default;

    std::uint64_t Version() override { return source->content.Version(); }

    int Count() const { return static_cast<int>(size()); }
    std::size_t size() const { return Entries().size(); }
    bool empty() const { return Entries().empty(); }
    const_iterator begin() const { return {source->content, Entries().begin()}; }
    const_iterator end() const { return {source->content, Entries().end()}; }

    /// Throws `KeyNotFoundException` for an absent key.
    const V& operator[](const K& key) const { return Entries().at(key); }
    /// Null for an absent key; valid until the next change.
    const V* TryGetValue(const K& key) const { return Entries().TryGet(key); }
    bool ContainsKey(const K& key) const { return Entries().contains(key); }
    bool ContainsValue(const V& value) const {
        return std::any_of(begin(), end(), [&](const value_type& entry) { return SameValue(entry.second, value); });
    }
    bool ContainsPair(const K& key, const V& value) const {
        const V* stored = TryGetValue(key);
        return stored && SameValue(*stored, value);
    }

    /// The live entries.
    const Items& Entries() const { return source->content.items; }
    /// The live entries with the stamp that their iterators check, for a `ReadOnlyDictionary`.
    std::shared_ptr<const Stamped<Items>> ShareEntries() const { return {source, &source->content}; }

    // Lists that follow the map, each with a version of its own. Once one has been asked for, every change of the map
    // rewrites it and counts at once.
    ReadOnlyVersionedList<K> Keys() const { return follow(source->keys, &value_type::first); }
    ReadOnlyVersionedList<V> Values() const { return follow(source->values, &value_type::second); }
    ReadOnlyVersionedList<value_type> AsList() const { return follow(source->pairs, std::identity()); }

protected:
    struct Source {
        Counted<Items> content;
        std::shared_ptr<VersionedList<K>> keys;
        std::shared_ptr<VersionedList<V>> values;
        std::shared_ptr<VersionedList<value_type>> pairs;
        std::vector<std::function<void()>> listUpdates;
    };

    std::shared_ptr<Source> source = std::make_shared<Source>();

private:
    template <class T>
    ReadOnlyVersionedList<T> follow(std::shared_ptr<VersionedList<T>>& list, auto part) const {
        if (list) return *list;
        list = std::make_shared<VersionedList<T>>();
        const auto update = [list, part, &content = source->content] {
            content.Version();
            std::vector<T> parts;
            parts.reserve(content.items.size());
            for (const value_type& entry : content.items) parts.push_back(std::invoke(part, entry));
            list->Set(parts);
        };
        source->listUpdates.emplace_back(update)();
        return *list;
    }
};

/// A map that counts its changes lazily, from 1. A write that leaves the content as it was does not count, and leaves
/// running iterators valid; after any other they throw. A copy is a map of its own.
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class VersionedMap final : public ReadOnlyVersionedMap<K, V, Hash, Equal> {
public:
    using View = ReadOnlyVersionedMap<K, V, Hash, Equal>;
    using Items = typename View::Items;

    VersionedMap() = default;
    explicit VersionedMap(Items entries) : View(std::move(entries)) {}
    VersionedMap(const VersionedMap& other) : View(other.Entries()) {}
    VersionedMap& operator=(const VersionedMap& other) {
        Set(other);
        return *this;
    }

    View AsReadOnly() const { return *this; }

    /// Throws `ArgumentException` when the key is there already.
    void Add(const K& key, V value) {
        items().Add(key, std::move(value));
        markDirty();
    }
    /// Adds or overwrites; a value that is the same as the stored one is not written.
    void SetAt(const K& key, V value) {
        const auto [entry, added] = items().try_emplace(key, std::move(value));
        if (added || StoreIfChanged(entry->second, std::move(value))) markDirty();
    }

    bool Remove(const K& key) {
        if (!items().erase(key)) return false;
        markDirty();
        return true;
    }
    /// Removes the entry only while it has that value.
    bool RemovePair(const K& key, const V& value) { return this->ContainsPair(key, value) && Remove(key); }
    void Clear() { Set(Items()); }

    /// Replaces the whole content with a range of pairs. The same entries in another order are no change.
    template <class Range = Items>
    void Set(Range&& entries) {
        Items contents;
        for (const auto& [key, value] : entries) contents.insert_or_assign(key, value);
        if (holdsExactly(contents)) return;
        std::swap(items(), contents);
        markDirty();
    }

private:
    Items& items() { return this->source->content.items; }

    bool holdsExactly(const Items& contents) const {
        const auto isHeld = [this](const auto& entry) { return this->ContainsPair(entry.first, entry.second); };
        return contents.size() == this->size() && std::ranges::all_of(contents, isHeld);
    }

    void markDirty() {
        this->source->content.NoteChange();
        for (const auto& update : this->source->listUpdates) update();
    }
};

}  // namespace kvr::data
