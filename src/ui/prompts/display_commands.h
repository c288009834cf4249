#pragma once

#include "commands/base/command.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "ui/prompts/generic_prompter.h"
#include "ui/prompts/standard_prompts.h"

namespace kvr::ui {

/// Searches the objects that are tagged for the service locator.
template <class Scope>
struct ScopedModalPrompterFinder {
    /// The prompter of that class which handles the scope, if any. Throws when there are several.
    template <class Prompter = IModalPrompter>
    static engine::Ref<Prompter> FindPrompterForScope(const Scope* scope) {
        engine::Ref<Prompter> found;
        for (const auto& object : engine::Scenes::FindAllWithTag(core::Finder::TAG)) {
            for (const auto& scoped : object->GetComponents<IScopedModalPrompter<Scope>>()) {
                const auto prompter = scoped.template As<Prompter>();
                if (!prompter || !scoped->HandlesScope(scope)) continue;
                if (found) throw engine::InvalidOperationException("More than one prompter handles the scope.");
                found = prompter;
            }
        }
        return found;
    }
};

namespace GenericPrompterFinder {

engine::Ref<GenericPrompter> FindPrompterForScope(const engine::Ref<ModalScope>& scope, bool fallbackToNoScope);

}  // namespace GenericPrompterFinder

/// Shows a prompt, and ends when its view has closed. Without a prompter or a template it logs an error, and the
/// prompt stays unresolved.
class DisplayGenericPrompt final : public commands::Command {
public:
    DisplayGenericPrompt(engine::Ref<ModalScope> scope, PromptPtr prompt, ScopedPromptDisplayData displayData = {})
        : Scope(std::move(scope)), Prompt(std::move(prompt)), displayData(displayData) {}

    const engine::Ref<ModalScope> Scope;
    const PromptPtr Prompt;

private:
    engine::Routine execute() override;

    ScopedPromptDisplayData displayData;
};

/// The same through a prompter of another kind of scope.
class DisplayScopedPrompt final : public commands::Command {
public:
    DisplayScopedPrompt(engine::Ref<IPromptScope> scope, PromptPtr prompt)
        : Scope(std::move(scope)), Prompt(std::move(prompt)) {}

    const engine::Ref<IPromptScope> Scope;
    const PromptPtr Prompt;

private:
    engine::Routine execute() override;
};

/// The same through the one prompter of a class of prompts; throws without it.
template <class T>
class DisplayModalPrompt final : public commands::Command {
public:
    explicit DisplayModalPrompt(std::shared_ptr<T> prompt) : Prompt(std::move(prompt)) {}

    const std::shared_ptr<T> Prompt;

private:
    engine::Routine execute() override {
        return stepThrough(core::Finder::FindOrThrow<IModalPrompterOf<T>>()->Prompt(Prompt));
    }
};

/// Shows a wait indicator for as long as some work runs, and ends when the indicator has closed.
class ShowSpinnerWhile final : public commands::Command {
public:
    /// With `waitForDisplayed`, the work starts once the spinner has opened or has failed to.
    ShowSpinnerWhile(engine::SequencePtr work, engine::Ref<ModalScope> scope,
                     std::shared_ptr<Spinner> spinner = nullptr, bool waitForDisplayed = false);

    const engine::SequencePtr InnerEnumerator;

private:
    engine::Routine execute() override;

    engine::Ref<ModalScope> scope;
    std::shared_ptr<Spinner> spinner;
    bool waitForDisplayed;
};

}  // namespace kvr::ui
