#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "data/containers/counted.h"

namespace kvr::data {

/// The reading half of a `VersionedSet`. It is a handle: every copy shows the same live set, has its version, and
/// keeps its content alive.
template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class ReadOnlyVersionedSet : public virtual core::IVersionedModel {
public:
    using Items = std::unordered_set<T, Hash, Equal>;
    using value_type = T;
    using const_iterator = CheckedIterator<Counted<Items>, typename Items::const_iterator>;

    /// A view of a set that never changes.
    explicit ReadOnlyVersionedSet(Items items) { source->items = std::move(items); }
    ReadOnlyVersionedSet() = default;
    ReadOnlyVersionedSet(const ReadOnlyVersionedSet&) = default;
    ReadOnlyVersionedSet& operator=(const ReadOnlyVersionedSet&) = default;

    std::uint64_t Version() override { return source->Version(); }

    int Count() const { return static_cast<int>(size()); }
    std::size_t size() const { return source->items.size(); }
    bool empty() const { return source->items.empty(); }
    const_iterator begin() const { return {*source, source->items.cbegin()}; }
    const_iterator end() const { return {*source, source->items.cend()}; }
    bool Contains(const T& item) const { return source->items.contains(item); }

protected:
    std::shared_ptr<Counted<Items>> source = std::make_shared<Counted<Items>>();
};

/// A set that counts its changes lazily, from 1. A write that leaves the content as it was does not count, and leaves
/// running iterators valid; after any other they throw. A copy is a set of its own.
template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class VersionedSet : public ReadOnlyVersionedSet<T, Hash, Equal> {
public:
    using View = ReadOnlyVersionedSet<T, Hash, Equal>;
    using Items = typename View::Items;

    VersionedSet() = default;
    explicit VersionedSet(Items contents) : View(std::move(contents)) {}
    VersionedSet(const VersionedSet& other) : View(other.items()) {}
    VersionedSet& operator=(const VersionedSet& other) {
        Set(other);
        return *this;
    }

    View AsReadOnly() const { return *this; }

    // These three answer whether the set changed.
    bool Add(T item) { return changedIf(items().insert(std::move(item)).second); }
    bool Remove(const T& item) { return changedIf(items().erase(item) > 0); }
    template <class Range = std::vector<T>>
    bool Set(Range&& newSet) {
        auto contents = Collect<Items>(newSet);
        if (contents.size() == this->size() && IsSupersetOf(contents)) return false;
        items().swap(contents);
        return changedIf(true);
    }
    void Clear() {
        if (changedIf(!this->empty())) items().clear();
    }

    template <class Range = std::vector<T>>
    void UnionWith(Range&& otherSet) {
        for (const T& item : Collect<std::vector<T>>(otherSet)) Add(item);
    }
    template <class Range = std::vector<T>>
    void ExceptWith(Range&& otherSet) {
        for (const T& item : Collect<std::vector<T>>(otherSet)) Remove(item);
    }
    template <class Range = std::vector<T>>
    void IntersectWith(Range&& otherSet) {
        const auto kept = Collect<Items>(otherSet);
        changedIf(std::erase_if(items(), [&](const T& item) { return !kept.contains(item); }) > 0);
    }

    template <class Range = std::vector<T>>
    bool Overlaps(Range&& otherSet) const {
        return compare(otherSet).shared > 0;
    }
    template <class Range = std::vector<T>>
    bool IsSubsetOf(Range&& otherSet) const {
        return compare(otherSet).shared == this->size();
    }
    template <class Range = std::vector<T>>
    bool IsProperSubsetOf(Range&& otherSet) const {
        const Comparison found = compare(otherSet);
        return found.shared == this->size() && found.foreign > 0;
    }
    template <class Range = std::vector<T>>
    bool IsSupersetOf(Range&& otherSet) const {
        return compare(otherSet).foreign == 0;
    }
    template <class Range = std::vector<T>>
    bool IsProperSupersetOf(Range&& otherSet) const {
        const Comparison found = compare(otherSet);
        return found.foreign == 0 && found.shared < this->size();
    }

private:
    /// How many distinct elements of another range are in this set, and how many are not.
    struct Comparison {
        std::size_t shared = 0;
        std::size_t foreign = 0;
    };

    Comparison compare(auto&& otherSet) const {
        Comparison found;
        for (const T& item : Collect<Items>(otherSet)) ++(this->Contains(item) ? found.shared : found.foreign);
        return found;
    }

    Items& items() const { return this->source->items; }

    bool changedIf(bool changed) {
        if (changed) this->source->NoteChange();
        return changed;
    }
};

}  // namespace kvr::data
