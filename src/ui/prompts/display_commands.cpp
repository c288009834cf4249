/*
 * Commands that bring a prompt to the prompter that handles its scope and run until its view has
 * closed. A failed search is logged and ends the command with the prompt unresolved.
 * ShowSpinnerWhile builds on DisplayGenericPrompt: it starts one as a command of its own, steps
 * the work beside it, then stops the spinner and waits for that command.
 */
#include "ui/prompts/display_commands.h"

#include "commands/commands.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"
#include "engine/base/type_names.h"

namespace kvr::ui {

using namespace engine;

Ref<GenericPrompter> GenericPrompterFinder::FindPrompterForScope(const Ref<ModalScope>& scope, bool fallbackToNoScope) {
    using Finder = ScopedModalPrompterFinder<ModalScope>;
    const auto own = Finder::FindPrompterForScope<GenericPrompter>(scope ? &*scope : nullptr);
    // With the fallback, a scope that no prompter handles is searched again as no scope, which a
    // prompter with allowNoScope set accepts.
    return own || !fallbackToNoScope ? own : Finder::FindPrompterForScope<GenericPrompter>(nullptr);
}

Routine DisplayGenericPrompt::execute() {
    const auto prompter = GenericPrompterFinder::FindPrompterForScope(Scope, true);
    if (!prompter) {
        Log::Error(core::Format("No such prompter exists with scope {0} for displaying prompts in scene {1}",
                                Scope ? Scope->Name() : "", Scenes::ActiveName()));
        co_return;
    }
    for (const SequencePtr display = prompter->Prompt(Prompt, displayData); advance(display);)
        co_yield display->Current();
}

Routine DisplayScopedPrompt::execute() {
    // Unlike the generic command, this one does not fall back to a prompter for no scope.
    const auto prompter = ScopedModalPrompterFinder<IPromptScope>::FindPrompterForScope<IModalPrompterOf<IPrompt>>(
        Scope ? &*Scope : nullptr);
    if (prompter) {
        co_yield prompter->Prompt(Prompt);
    } else {
        const auto named = Scope.As<Object>();
        Log::Error("No such prompter exists with scope " + (named ? named->Name() : "") +
                   " for displaying prompt type " + DottedNameOf(typeid(IPrompt)) + " in scene " +
                   Scenes::ActiveName());
    }
}

ShowSpinnerWhile::ShowSpinnerWhile(SequencePtr work, Ref<ModalScope> scope, std::shared_ptr<Spinner> spinner,
                                   bool waitForDisplayed)
    : InnerEnumerator(std::move(work)),
      scope(std::move(scope)),
      spinner(spinner ? std::move(spinner) : std::make_shared<Spinner>()),
      waitForDisplayed(waitForDisplayed) {}

Routine ShowSpinnerWhile::execute() {
    const auto display = std::make_shared<DisplayGenericPrompt>(scope, spinner);
    {
        // Stops the spinner when the block is left, also by an exception from the work. The block
        // has to end before the last wait, since an open display completes only after its prompt
        // is resolved.
        const ScopeGuard spinning([shown = spinner] { shown->Stop(); });
        // The wait for TheySeenMe also ends on Completed: a display that finds no prompter or
        // template finishes without setting that flag, and the work would never start.
        commands::CommandUtil::Execute(display);
        while (waitForDisplayed && !spinner->TheySeenMe && !display->Completed()) co_yield nullptr;
        while (advance(InnerEnumerator)) co_yield InnerEnumerator->Current();
    }
    while (!display->Completed()) co_yield nullptr;
}

}  // namespace kvr::ui
