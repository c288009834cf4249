#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/models/versioned_model.h"
#include "engine/base/exceptions.h"

namespace kvr::data {

/// Throws `ArgumentOutOfRangeException` unless the index lies below `limit`.
std::size_t CheckedIndex(int index, std::size_t limit);

/// A collection with a stamp that moves with every write, so that iterators over it can tell that it has changed
/// under them. An owner who hands a plain collection out through a read-only wrapper keeps it in one of these.
template <class Items>
class Stamped {
public:
    Stamped() = default;
    explicit Stamped(Items items) : items(std::move(items)) {}

    const Items& Get() const { return items; }
    /// For one write that changes the items, made at once: iterators taken before it throw at their next step.
    /// A write that would change nothing is not made through this, so that walks over the items go on.
    Items& Change() {
        ++stamp;
        return items;
    }
    std::uint64_t Stamp() const { return stamp; }

protected:
    Items items;
    std::uint64_t stamp = 0;
};

/// The content of a versioned container with its counts; the container shares it with its read-only views. Its
/// stamp moves with every change of the items, and only then.
template <class Items>
class Counted final : public core::VersionedModel, public Stamped<Items> {
public:
    using Stamped<Items>::items;

    std::uint64_t Version() override { return VersionedModel::Version() + forcedChanges; }

    void NoteChange() {
        markDirty();
        ++this->stamp;
    }
    void ForceChange() { ++forcedChanges; }

private:
    // A container writes its items first and notes the change after, when it knows there was one.
    using Stamped<Items>::Change;

    std::uint64_t forcedChanges = 0;
};

/// An iterator that throws when it is used after its source has changed.
template <class Source, class Inner>
class CheckedIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::iter_value_t<Inner>;
    using difference_type = std::ptrdiff_t;
    using reference = std::iter_reference_t<Inner>;
    using pointer = const value_type*;

    CheckedIterator() = default;
    CheckedIterator(const Source& source, Inner inner) : source(&source), inner(inner), stamp(source.Stamp()) {}

    reference operator*() const {
        check();
        return *inner;
    }
    pointer operator->() const { return &**this; }
    CheckedIterator& operator++() {
        check();
        ++inner;
        return *this;
    }
    CheckedIterator operator++(int) {
        const CheckedIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CheckedIterator& other) const { return inner == other.inner; }

private:
    void check() const {
        if (source->Stamp() != stamp) engine::ThrowCollectionModified();
    }

    const Source* source = nullptr;
    Inner inner;
    std::uint64_t stamp = 0;
};

/// Reads a whole range. Containers do this before they write, so that a source that fails changes nothing, and one
/// that is a view of the container itself stays valid.
template <class Collection, class Range>
Collection Collect(Range&& source) {
    Collection collected;
    for (auto&& item : source) collected.insert(collected.end(), item);
    return collected;
}

}  // namespace kvr::data
