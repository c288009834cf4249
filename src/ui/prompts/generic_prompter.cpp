/*
 * Runs each prompt as a routine that waits its turn, opens a view, holds it until the prompt is
 * resolved, and closes it. The routines coordinate through two shared lists: a prompt moves from
 * pendingPrompts to currentPrompts, whose last entry is the one on top. Leaving a routine calls
 * discard while the prompter exists, which takes the prompt off both lists and destroys its view.
 */
#include "ui/prompts/generic_prompter.h"

#include <algorithm>

#include "commands/blocks/leaves.h"
#include "core/platform/kvr_application.h"
#include "core/text/format.h"
#include "data/views/subscription_provider.h"
#include "engine/base/scope_guard.h"
#include "engine/base/type_names.h"
#include "engine/scene/instantiate.h"
#include "input/contexts/create_input_context.h"
#include "input/contexts/with_blocking_input_context.h"
#include "ui/prompts/prompt_animators.h"
#include "ui/prompts/standard_prompts.h"

namespace kvr::ui {

using namespace engine;
using core::SceneObjectUtil::GetComponentForced;

namespace {

Ref<PromptAnimator> animatorOf(const Ref<SceneObject>& view) {
    if (const auto anims = view->GetComponent<PromptAnims>()) return anims;
    return view->GetComponent<PromptAnimator>();
}

// Removes the first match only and accepts a missing one, so discard can repeat what displayPrompt
// has already done.
void eraseOnce(std::vector<PromptPtr>& prompts, const PromptPtr& prompt) {
    if (const auto found = std::ranges::find(prompts, prompt); found != prompts.end()) prompts.erase(found);
}

}  // namespace

void ScopedPrompter::Describe(Type<ScopedPrompter>& type) {
    type.Base<Component>()
        .Field("allowNoScope", &ScopedPrompter::allowNoScope)
        .Field("scopes", &ScopedPrompter::scopes);
}

bool ScopedPrompter::HandlesScope(const ModalScope* scope) const {
    // Scopes match by identity, not by layer, and empty entries in the list match nothing.
    return scope ? std::ranges::any_of(scopes, [scope](const auto& each) { return each && &*each == scope; })
                 : allowNoScope;
}

void ScopedPrompter::OnStart() {
    if (allowNoScope || std::ranges::any_of(scopes, [](const auto& each) { return static_cast<bool>(each); })) return;
    Log::Warning("Prompter on " + Name() + " does not use any valid scopes. Add ModalScopes or allow no scope.", this);
}

void GenericPrompter::Describe(Type<GenericPrompter>& type) {
    type.Base<ScopedPrompter>()
        .Field("modalBackground", &GenericPrompter::modalBackground)
        .Field("fallbackFadeTimeSecs", &GenericPrompter::fallbackFadeTimeSecs)
        .Field("blockingCloseAnim", &GenericPrompter::blockingCloseAnim)
        .Field("onNewPromptingStarted", &GenericPrompter::onNewPromptingStarted)
        .Field("onShowModalBG", &GenericPrompter::onShowModalBG)
        .Field("suppressErrorOnSceneChange", &GenericPrompter::suppressErrorOnSceneChange)
        .Field("preloadedPrompts", &GenericPrompter::preloadedPrompts)
        .Field("animator", &GenericPrompter::animator);
}

Routine GenericPrompter::Prompt(PromptPtr prompt, ScopedPromptDisplayData display) {
    return whileAlive(this, displayPrompt(std::move(prompt), display));
}

void GenericPrompter::OnDestroy() {
    // The list is emptied first, so CurrentPrompt is already null while Dismiss runs, and nothing
    // that it triggers can change the list being walked.
    for (const PromptPtr& prompt : std::exchange(currentPrompts, {})) {
        if (prompt->Resolved()) continue;
        IPrompt& open = *prompt;
        if (core::KVRApplication::isEditor() && !suppressErrorOnSceneChange && !dynamic_cast<Spinner*>(&open)) {
            Log::Error(
                core::Format("GenericPrompter destroyed while prompt is unresolved: {0}", DottedNameOf(typeid(open))));
        }
        if (auto* dismissable = dynamic_cast<IDismissablePrompt*>(&open)) dismissable->Dismiss();
    }
}

// Static and with its own reference, because the routine can outlive the prompter: the test before
// each step keeps displayPrompt from resuming on a destroyed one.
Routine GenericPrompter::whileAlive(Ref<GenericPrompter> self, Routine display) {
    while (self && display.MoveNext()) co_yield nullptr;
}

Routine GenericPrompter::displayPrompt(PromptPtr prompt, ScopedPromptDisplayData display) {
    View view;
    pendingPrompts.push_back(prompt);
    // Declared after view, so it runs while prompt and view still exist. It covers the normal end,
    // a missing template and an exception alike.
    const ScopeGuard onAnyExit([self = Ref(this), &prompt, &view] {
        if (self) self->discard(prompt, view);
    });
    while (!canBeginPrompting(*prompt)) co_yield nullptr;

    eraseOnce(pendingPrompts, prompt);
    onShowModalBG.Raise(display.ShowModalBG);
    // Asked before the push, so the event marks the first of several stacked prompts and not those
    // that open over it.
    if (!IsPrompting()) onNewPromptingStarted.Raise();
    currentPrompts.push_back(prompt);
    view = getPromptInstance(*prompt);
    if (!view) co_return;
    setUpView(*view, prompt, display);

    const Ref<PromptAnimator> own = animatorOf(view);
    const SequencePtr opening = (own ? SequencePtr(own->AnimateOpen()) : commands::Wait(fallbackFadeTimeSecs)) |
                                input::WithBlockingInputContext();
    while (opening->MoveNext()) {
        // The opening does not hold back taps, and one that answers the prompt must be its last.
        if (prompt->Resolved()) GetComponentForced<CanvasGroup>(view)->interactable = false;
        co_yield nullptr;
    }
    // Set only after the whole opening; ShowSpinnerWhile can hold back its work until then.
    if (auto* fresh = dynamic_cast<IFreshRidePrompt*>(prompt.get())) fresh->TheySeenMe = true;

    // A prompt that is on top again raises its own background setting. If A shows the background
    // and B opens over it without one, the event gives true, then false, and true again once B has
    // left the list.
    for (bool covered = false; !prompt->Resolved();) {
        const bool wasCovered = std::exchange(covered, CurrentPrompt() != prompt);
        if (wasCovered && !covered) onShowModalBG.Raise(display.ShowModalBG);
        co_yield nullptr;
    }

    GetComponentForced<CanvasGroup>(view)->interactable = false;
    if (own) {
        for (const SequencePtr closing = own->AnimateClose() | input::WithBlockingInputContext(); closing->MoveNext();)
            co_yield nullptr;
    }
    // Must come before farewell, which reads the lists to see whether this was the last prompt. It
    // also lets a waiting prompt open while this view still plays its farewell.
    eraseOnce(currentPrompts, prompt);
    if (const SequencePtr last = farewell(view)) {
        for (const SequencePtr blocked = last | input::WithBlockingInputContext(); blocked->MoveNext();)
            co_yield nullptr;
    }
}

// Asked on each step of a waiting prompt, and more than a query, as it may dismiss the current
// one. It does not look at pendingPrompts: of several that wait, the first to be stepped once the
// way is free opens.
bool GenericPrompter::canBeginPrompting(const IPrompt& prompt) {
    if (!animator) animator = GetComponent<Animator>();
    if (animator && !animator->IsInitialized()) return false;
    const PromptPtr current = CurrentPrompt();
    if (!current) return true;
    const auto* yieldable = dynamic_cast<IYieldablePrompt*>(current.get());
    if (!yieldable) return false;
    auto* dismissable = dynamic_cast<IDismissablePrompt*>(current.get());
    if (dismissable && yieldable->DismissOnYield()) dismissable->Dismiss();
    // A prompt dismissed above that does not yield stays current until its own routine has closed
    // it, and the newcomer waits until then.
    return yieldable->YieldsTo(prompt);
}

GenericPrompter::View GenericPrompter::getPromptInstance(const IPrompt& prompt) const {
    content::TemplateFlavorContext tags({SimpleNameOf(typeid(prompt))});
    if (const auto* flavored = dynamic_cast<const ITemplatePrompt*>(&prompt))
        tags = tags.WithFlavors(flavored->TemplateLookupTags());
    for (const auto& preloaded : preloadedPrompts) {
        if (preloaded && tags.Match(preloaded->metadata)) return Instantiate(preloaded, transform())->sceneObject();
    }
    if (const auto loader = GetComponent<content::TemplateByFlavorLoader>()) {
        if (const auto found = loader->GetTemplate(tags)) return Instantiate(found, transform())->sceneObject();
    }
    Log::Error("Template lookup failed for prompt " + DottedNameOf(typeid(prompt)), this);
    return nullptr;
}

void GenericPrompter::setUpView(SceneObject& view, const PromptPtr& prompt, ScopedPromptDisplayData display) const {
    if (display.SyncInputLayerToScope) {
        // Only the first scope gives the layer, even if another one led the prompt here. An empty
        // list or an empty first entry gives 0.
        const int layer = !scopes.empty() && scopes.front() ? scopes.front()->layer : 0;
        for (const auto& context : view.GetComponentsInChildren<input::CreateInputContext>(Inactive::Include)) {
            context->UpdateContextLayer(layer);
        }
    }
    // The data goes in before the behaviours are initialized, so it is already in place when
    // Initialize runs.
    if (const auto* withData = dynamic_cast<IPromptWithData*>(prompt.get()); withData && withData->PromptData()) {
        GetComponentForced<data::SubscriptionProvider>(view)->SetData(withData->PromptData());
    }
    for (const auto& behaviour : view.GetComponentsInChildren<PromptBehaviour>()) behaviour->Initialize(prompt);
    placeModalBackground();
}

SequencePtr GenericPrompter::farewell(const View& view) const {
    if (currentPrompts.empty() && pendingPrompts.empty()) {
        return blockingCloseAnim ? SequencePtr(blockingCloseAnim->TriggerAndBlock()) : nullptr;
    }
    // A fade would bring back a view that its own animation has hidden.
    if (animatorOf(view)) return nullptr;
    return std::make_shared<FadeCanvasGroup>(view->GetComponent<CanvasGroup>(),
                                             FadeCanvasGroup::FadeTypes::OpaqueToTransparent, fallbackFadeTimeSecs);
}

void GenericPrompter::discard(const PromptPtr& prompt, const View& view) {
    eraseOnce(pendingPrompts, prompt);
    eraseOnce(currentPrompts, prompt);
    if (!view) return;
    // Destroyed at once, because placeModalBackground counts the children and must not include
    // this view.
    DestroyImmediate(view);
    placeModalBackground();
}

void GenericPrompter::placeModalBackground() const {
    // Relies on the newest view being the last child. With the children background, A and B the
    // count is 3, so the background moves to index 1: A, background, B.
    if (modalBackground) modalBackground->SetSiblingIndex(transform().ChildCount() - 2);
}

}  // namespace kvr::ui
