/*
 * Holds one selected value and reports changes in two ways: by version for those who poll, by
 * event for those who listen. The value is stored and the component marked dirty before the event
 * is raised, so a listener already reads the new selection.
 */
#pragma once

#include <string>
#include <utility>

#include "core/text/format.h"
#include "data/composition/data_composition.h"
#include "data/models/same_value.h"
#include "engine/base/event.h"

namespace kvr::data {

/// What is selected on a screen.
template <class T>
class SelectedDataOf : public VersionedDataComponent {
public:
    explicit SelectedDataOf(T selected = {}) : selected(std::move(selected)) {}

    const T& Selected() const { return selected; }
    /// Selecting what is selected does nothing.
    virtual void SetSelected(T value) {
        if (!StoreIfChanged(selected, std::move(value))) return;
        markDirty();
        OnSelectionChanged.Raise(selected);
    }

    /// The copy has no listeners.
    DataComponentPtr Clone() const override { return std::make_shared<SelectedDataOf>(selected); }
    std::string ToString() const override { return core::Format("[SelectedData: Selected = {0}]", selected); }

    engine::Event<T> OnSelectionChanged;

private:
    T selected;
};

/// A selected composition.
class SelectedData final : public SelectedDataOf<DataCompositionPtr> {
public:
    using SelectedDataOf::SelectedDataOf;

    // Overridden again to keep the type: the inherited version would return a plain
    // `SelectedDataOf`. Only the pointer is copied, not the composition.
    DataComponentPtr Clone() const override { return std::make_shared<SelectedData>(Selected()); }
};

}  // namespace kvr::data
