/*
 * Offers lists as components. Public access and the text dump both go through the protected hook
 * `list()`, which a derived class answers with its list. The owning variant adds the list's
 * version to the component's own, so edits made straight through the returned reference still show
 * up as a component change.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/text/format.h"
#include "core/text/strings.h"
#include "data/composition/data_composition.h"
#include "data/containers/versioned_list.h"

namespace kvr::data {

/// The facet that gives a list.
template <class T>
class ListLookup : public VersionedDataComponent {
public:
    /// The live list.
    VersionedList<T>& List() { return list(); }
    // The cast only reaches the non-const hook; the caller gets a const list again.
    const VersionedList<T>& List() const { return const_cast<ListLookup*>(this)->list(); }

    std::string ToString() const override {
        std::vector<std::string> lines;
        for (const T& item : List()) lines.push_back(core::ToText(item));
        return core::Format("[{0}: List={1}\n{2}]", DataComponent::ToString(), engine::TypeOf(typeid(T)).name,
                            core::Strings::Join(lines, "\n"));
    }

protected:
    virtual VersionedList<T>& list() = 0;
};

/// A list whose changes count as the component's.
template <class T>
class ListData : public ListLookup<T> {
public:
    explicit ListData(std::vector<T> items = {}) : versionedList(std::move(items)) {}

    // Equal items in the same order leave the version alone.
    void SetData(const std::vector<T>& items) { versionedList.Set(items); }
    std::uint64_t Version() override { return ListLookup<T>::Version() + versionedList.Version(); }
    // Built from the items, so the copy has its own list and its own version count.
    DataComponentPtr Clone() const override { return std::make_shared<ListData>(versionedList.Items()); }

protected:
    VersionedList<T>& list() override { return versionedList; }

private:
    VersionedList<T> versionedList;
};

}  // namespace kvr::data
