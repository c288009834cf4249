#pragma once

#include <map>

#include "input/contexts/input_context.h"
#include "input/navigation/navigation_bar.h"

namespace kvr::input {

/// Keeps a stack of contexts for each layer; the top of the highest is active. A context that is covered gets its
/// selection back when it is active again. It stands on the event system's object.
class InputContextManager final : public engine::Component, public IInputContextHolder {
public:
    InputContextPtr ActiveContext() const;
    /// With the controls of the bar that joins it.
    bool ActiveContextContains(const Ref<engine::Selectable>& control) const override;
    /// What the keys may move to: the active context's controls and those of the bar that joins it, or, while no
    /// context is active, every control.
    Selectables NavigableSelectables() const;
    /// The bar on the active context's layer, if any.
    Ref<NavigationBar> JoinedBar() const;
    /// Throws for none, and for one that is on a stack.
    void AddContext(const InputContextPtr& context);
    void PushContext(const InputContextPtr& context) { AddContext(context); }
    /// Throws for none, and for one that is on no stack.
    void RemoveContext(const InputContextPtr& context);

private:
    struct Entry {
        InputContextPtr context;
        /// Meaningful while the context is not active.
        Ref<engine::SceneObject> lastSelection;
    };

    bool holds(const InputContextPtr& context) const;
    void restoreLastSelectionForActiveContext();

    /// No stack is empty.
    std::map<int, std::vector<Entry>> contextStacksByLayer;
};

}  // namespace kvr::input
