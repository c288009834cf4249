/*
 * Ties the components of a prompt's view to the prompt that they show. Initialize stores the
 * prompt before it runs the initialize hook, so a subclass can already read it there. The
 * templates keep no typed pointer but cast the stored one at each use, and their operations pass
 * an answer or a dismissal on to the prompt.
 */
#pragma once

#include "ui/prompts/prompt.h"

namespace kvr::ui {

/// A component of a prompt's view. The prompter gives it the prompt before the view opens.
class PromptBehaviour : public engine::Component {
public:
    static void Describe(engine::Type<PromptBehaviour>& type) { type.Base<Component>(); }

    void Initialize(PromptPtr value) {
        prompt = std::move(value);
        initialize();
    }

protected:
    virtual void initialize() {}

    PromptPtr prompt;
};

template <class T>
class PromptBehaviourOf : public PromptBehaviour {
public:
    /// Null for a prompt of another kind.
    T* TryPrompt() const { return dynamic_cast<T*>(prompt.get()); }
    /// Throws for one.
    T& Prompt() const {
        // Before Initialize the pointer is null and the cast keeps it null, so a call that comes
        // too early throws as well.
        if (T* typed = TryPrompt()) return *typed;
        throw engine::MissingReference(Name() + " has no prompt of the kind that it shows.");
    }
};

template <class T, class Facet = IResolvablePrompt<T>>
class ResolvablePromptBehaviour : public PromptBehaviourOf<Facet> {
public:
    static void Describe(engine::Type<ResolvablePromptBehaviour>& type) {
        type.template Base<PromptBehaviour>().Operation("Event_Resolve", &ResolvablePromptBehaviour::Event_Resolve);
    }

    void Event_Resolve(T answer) { this->Prompt().Resolve(std::move(answer)); }
};

// The narrower facet makes Prompt() refuse a prompt that takes a T but is no IChoicePrompt.
template <class T>
using ChoicePromptBehaviour = ResolvablePromptBehaviour<T, IChoicePrompt<T>>;

// Registration needs concrete types, so each of these six fixes T for one kind of answer.
class BoolResolvablePromptBehaviour final : public ResolvablePromptBehaviour<bool> {};
class IntResolvablePromptBehaviour final : public ResolvablePromptBehaviour<int> {};
class StringResolvablePromptBehaviour final : public ResolvablePromptBehaviour<std::string> {};
class BoolChoicePromptBehaviour final : public ChoicePromptBehaviour<bool> {};
class IntChoicePromptBehaviour final : public ChoicePromptBehaviour<int> {};
class StringChoicePromptBehaviour final : public ChoicePromptBehaviour<std::string> {};

class DismissablePromptBehaviour : public PromptBehaviourOf<IDismissablePrompt> {
public:
    static void Describe(engine::Type<DismissablePromptBehaviour>& type) {
        type.Base<PromptBehaviour>()
            .Operation("Event_Dismiss", &DismissablePromptBehaviour::Event_Dismiss)
            .Operation("Dismiss", &DismissablePromptBehaviour::Dismiss);
    }

    void Event_Dismiss() { Dismiss(); }
    void Dismiss() { Prompt().Dismiss(); }
};

}  // namespace kvr::ui
