#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/containers/counted.h"
#include "data/models/same_value.h"
#include "engine/base/function_ref.h"

namespace kvr::data {

/// The reading half of a `VersionedList`. It is a handle: every copy shows the same live list, has its version, and
/// keeps its content alive.
template <class T>
class ReadOnlyVersionedList : public virtual core::IVersionedModel {
public:
    using value_type = T;
    using const_iterator = CheckedIterator<Counted<std::vector<T>>, typename std::vector<T>::const_iterator>;

    /// A view of a list that never changes.
    explicit ReadOnlyVersionedList(std::vector<T> items) { source->items = std::move(items); }
    ReadOnlyVersionedList() = default;
    ReadOnlyVersionedList(const ReadOnlyVersionedList&) = default;
    ReadOnlyVersionedList& operator=(const ReadOnlyVersionedList&) = default;

    std::uint64_t Version() override {
        updateItems();
        return source->Version();
    }
    /// Counts a change at once, for one that happened inside an element.
    void MarkDirty() const { source->ForceChange(); }

    int Count() const { return static_cast<int>(size()); }
    std::size_t size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }
    const_iterator begin() const { return {*source, Items().begin()}; }
    const_iterator end() const { return {*source, Items().end()}; }

    /// The index is checked.
    decltype(auto) operator[](int index) const { return Items()[CheckedIndex(index, size())]; }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    /// -1 when it is absent.
    int IndexOf(const T& item) const {
        int index = 0;
        for (const T& each : Items()) {
            if (SameValue(each, item)) return index;
            ++index;
        }
        return -1;
    }

    /// The live elements, for algorithms that change nothing while they run.
    const std::vector<T>& Items() const {
        updateItems();
        return source->items;
    }
    std::vector<T> ToArray() const { return Items(); }
    std::vector<T> GetRange(int index, int count) const {
        const std::size_t first = CheckedIndex(index, size() + 1);
        const auto from = Items().begin() + index;
        return {from, from + static_cast<std::ptrdiff_t>(CheckedIndex(count, size() - first + 1))};
    }
    std::vector<T> FindAll(engine::FunctionRef<bool(const T&)> match) const {
        std::vector<T> found;
        std::copy_if(begin(), end(), std::back_inserter(found), match);
        return found;
    }

protected:
    /// Runs before every read, so that a derived view can bring the list up to date.
    virtual void updateItems() const {}

    std::shared_ptr<Counted<std::vector<T>>> source = std::make_shared<Counted<std::vector<T>>>();
};

/// A list that counts its changes lazily, from 1. A write that leaves the content as it was does not count, and
/// leaves running iterators valid; after any other they throw. A copy is a list of its own.
template <class T>
class VersionedList : public ReadOnlyVersionedList<T> {
public:
    /// Decides whether a replacement is a change; searches always use `SameValue`.
    using Comparer = bool (*)(const T& current, const T& replacement);

    VersionedList() = default;
    explicit VersionedList(std::vector<T> items, Comparer comparer = nullptr)
        : ReadOnlyVersionedList<T>(std::move(items)), comparer(comparer) {}
    VersionedList(const VersionedList& other) : VersionedList(other.Items(), other.comparer) {}
    VersionedList& operator=(const VersionedList& other) {
        Set(other.Items());
        return *this;
    }

    ReadOnlyVersionedList<T> AsReadOnly() const { return *this; }

    void Add(T item) { change().push_back(std::move(item)); }
    /// Counts even for an empty range.
    template <class Range = std::vector<T>>
    void AddRange(Range&& items) {
        auto added = Collect<std::vector<T>>(items);
        std::move(added.begin(), added.end(), std::back_inserter(change()));
    }
    void Insert(int index, T item) {
        CheckedIndex(index, this->size() + 1);
        std::vector<T>& items = change();
        items.insert(items.begin() + index, std::move(item));
    }

    /// Removes the first equal element; false when there is none.
    bool Remove(const T& item) {
        const int index = this->IndexOf(item);
        if (index >= 0) RemoveAt(index);
        return index >= 0;
    }
    void RemoveAt(int index) {
        CheckedIndex(index, this->size());
        std::vector<T>& items = change();
        items.erase(items.begin() + index);
    }
    void Clear() {
        if (!this->empty()) change().clear();
    }

    void SetAt(int index, T item) {
        if (!same((*this)[index], item)) change()[static_cast<std::size_t>(index)] = std::move(item);
    }
    /// Replaces the whole content.
    template <class Range = std::vector<T>>
    void Set(Range&& contents) {
        replace(Collect<std::vector<T>>(contents));
    }
    /// Stable, so sorting a sorted list is never a change.
    template <class Less = std::less<>>
    void Sort(Less less = {}) {
        std::vector<T> sorted = this->Items();
        std::stable_sort(sorted.begin(), sorted.end(), less);
        replace(std::move(sorted));
    }

private:
    bool same(const T& current, const T& replacement) const {
        return comparer ? comparer(current, replacement) : SameValue(current, replacement);
    }

    std::vector<T>& change() {
        this->source->NoteChange();
        return this->source->items;
    }

    void replace(std::vector<T> contents) {
        const std::vector<T>& items = this->Items();
        const auto isSame = [this](const T& a, const T& b) { return same(a, b); };
        if (!std::equal(items.begin(), items.end(), contents.begin(), contents.end(), isSame)) change().swap(contents);
    }

    Comparer comparer = nullptr;
};

}  // namespace kvr::data
