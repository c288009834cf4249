#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/models/versioned_model.h"

namespace kvr::data {

/// Throws `InvalidOperationException`.
[[noreturn]] void ThrowCollectionModified();
/// Throws `ArgumentOutOfRangeException` unless the index lies below `limit`.
std::size_t CheckedIndex(int index, std::size_t limit);

/// The content of a versioned container with its counts; the container shares it with its read-only views.
template <class Items>
class Counted final : public core::VersionedModel {
public:
    std::uint64_t Version() override { return VersionedModel::Version() + forcedChanges; }
    /// Moves with every change of the items, and only then.
    std::uint64_t Stamp() const { return stamp; }

    void NoteChange() {
        markDirty();
        ++stamp;
    }
    void ForceChange() { ++forcedChanges; }

    Items items;

private:
    std::uint64_t stamp = 0;
    std::uint64_t forcedChanges = 0;
};

/// An iterator that throws when it is used after its source has changed. A plain collection has no stamp, so there
/// it notices only a change of size.
template <class Source, class Inner>
class CheckedIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::iter_value_t<Inner>;
    using difference_type = std::ptrdiff_t;
    using reference = std::iter_reference_t<Inner>;
    using pointer = const value_type*;

    CheckedIterator() = default;
    CheckedIterator(const Source& source, Inner inner) : source(&source), inner(inner), stamp(currentStamp()) {}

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
    std::uint64_t currentStamp() const {
        if constexpr (requires { source->Stamp(); }) {
            return source->Stamp();
        } else {
            return source->size();
        }
    }

    void check() const {
        if (currentStamp() != stamp) ThrowCollectionModified();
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
