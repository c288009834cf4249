#pragma once

#include "content/templates/template_flavors.h"
#include "ui/animation/blocking_animation.h"
#include "ui/prompts/prompt.h"

namespace kvr::ui {

class IModalPrompter {
public:
    virtual ~IModalPrompter() = default;
    /// The newest of those that are open; null when none is.
    virtual PromptPtr CurrentPrompt() const = 0;
    bool IsPrompting() const { return CurrentPrompt() != nullptr; }
};

template <class Scope>
class IScopedModalPrompter : public virtual IModalPrompter {
public:
    /// Null is no scope.
    virtual bool HandlesScope(const Scope* scope) const = 0;
};

template <class T>
class IModalPrompterOf : public virtual IModalPrompter {
public:
    virtual engine::Routine Prompt(std::shared_ptr<T> prompt) = 0;
};

struct ScopedPromptDisplayData {
    bool ShowModalBG = true;
    /// Moves the view's input contexts to the layer of the prompter's first scope.
    bool SyncInputLayerToScope = true;
};

/// Shows the prompts of some scopes. Its object is tagged for the service locator.
class ScopedPrompter : public engine::Component, public IScopedModalPrompter<ModalScope> {
public:
    static void Describe(engine::Type<ScopedPrompter>& type);

    bool HandlesScope(const ModalScope* scope) const override;
    const std::vector<engine::Ref<ModalScope>>& GetScopes() const { return scopes; }
    /// Ends when the prompt's view has closed, or when the prompter is destroyed.
    virtual engine::Routine Prompt(PromptPtr prompt, ScopedPromptDisplayData display) = 0;

    void OnStart() override;

    bool allowNoScope = false;
    std::vector<engine::Ref<ModalScope>> scopes;
};

/// Shows a prompt as a copy of the template that its class name and flavours choose. One prompt waits for another,
/// unless that one yields to it.
class GenericPrompter final : public ScopedPrompter {
public:
    static void Describe(engine::Type<GenericPrompter>& type);

    PromptPtr CurrentPrompt() const override { return currentPrompts.empty() ? nullptr : currentPrompts.back(); }
    engine::Routine Prompt(PromptPtr prompt, ScopedPromptDisplayData display) override;

    /// Dismisses the prompts that are open.
    void OnDestroy() override;

    /// A child that is kept right behind the newest view.
    engine::Ref<engine::Transform> modalBackground;
    /// How long a view without an animator takes to open, and to fade when another takes its place.
    float fallbackFadeTimeSecs = 0.2F;
    /// Played when the last view closes and no prompt waits.
    engine::Ref<TriggeredBlockingAnimation> blockingCloseAnim;
    engine::Event<> onNewPromptingStarted;
    engine::Event<bool> onShowModalBG;
    bool suppressErrorOnSceneChange = false;
    /// Searched before the loader on its object.
    std::vector<engine::Ref<content::TemplateByFlavorMetadata>> preloadedPrompts;
    /// Prompts wait until it is initialized; when unset, the one on its object, if any.
    engine::Ref<engine::Animator> animator;

private:
    using View = engine::Ref<engine::SceneObject>;

    static engine::Routine whileAlive(engine::Ref<GenericPrompter> self, engine::Routine display);
    engine::Routine displayPrompt(PromptPtr prompt, ScopedPromptDisplayData display);
    bool canBeginPrompting(const IPrompt& prompt);
    View getPromptInstance(const IPrompt& prompt) const;
    void setUpView(engine::SceneObject& view, const PromptPtr& prompt, ScopedPromptDisplayData display) const;
    /// What follows the view's own closing; null for nothing.
    engine::SequencePtr farewell(const View& view) const;
    void discard(const PromptPtr& prompt, const View& view);
    void placeModalBackground() const;

    std::vector<PromptPtr> currentPrompts;
    std::vector<PromptPtr> pendingPrompts;
};

}  // namespace kvr::ui
