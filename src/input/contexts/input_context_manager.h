#pragma once

#include <map>
#include <optional>

#include "input/contexts/input_context.h"

namespace kvr::input {

/// Keeps a stack of contexts for each layer; the top of the highest is active. A context that is covered gets its
/// selection back when it is active again. It stands on the event system's object.
class InputContextManager final : public engine::Component, public IInputContextHolder {
public:
    InputContextPtr ActiveContext() const;
    bool ActiveContextContains(const Ref<engine::Selectable>& control) const override;
    /// Throws for none, and for one that is on a stack. A push over an active context that still holds a remembered
    /// selection throws too, and adds nothing.
    void AddContext(const InputContextPtr& context);
    void PushContext(const InputContextPtr& context) { AddContext(context); }
    /// Throws for none, and for one that is on no stack; and, once it is off its stack, when the context that becomes
    /// active has no selection to get back.
    void RemoveContext(const InputContextPtr& context);

private:
    struct Entry {
        InputContextPtr context;
        /// Held for each context that is not active, and kept by one that became active while no event system stood.
        std::optional<Ref<engine::SceneObject>> lastSelection;
    };

    bool holds(const InputContextPtr& context) const;
    Entry& activeEntry() { return contextStacksByLayer.rbegin()->second.back(); }
    void saveLastSelectionForActiveContext(const Ref<engine::EventSystem>& eventSystem);
    void restoreLastSelectionForActiveContext();

    /// No stack is empty.
    std::map<int, std::vector<Entry>> contextStacksByLayer;
};

}  // namespace kvr::input
