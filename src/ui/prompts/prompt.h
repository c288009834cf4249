#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/composition/data_composition.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace kvr::ui {

using Flavors = std::vector<std::string>;

/// One modal question or notice, as a plain object. A prompter shows a view of it until it is resolved, and its caller
/// then reads the answer. The interfaces below it are facets that a prompt may add.
class IPrompt {
public:
    virtual ~IPrompt() = default;
    virtual bool Resolved() const = 0;
};

using PromptPtr = std::shared_ptr<IPrompt>;

class ITemplatePrompt : public virtual IPrompt {
public:
    /// What chooses its template besides its class name.
    virtual Flavors TemplateLookupTags() const = 0;
};

class IPromptWithData : public virtual IPrompt {
public:
    /// Handed to the view; may be null.
    virtual data::DataCompositionPtr PromptData() const = 0;
};

class IDismissablePrompt : public virtual IPrompt {
public:
    /// Resolves it without an answer.
    virtual void Dismiss() = 0;
};

class IYieldablePrompt : public virtual IPrompt {
public:
    /// Whether the other may open over it.
    virtual bool YieldsTo(const IPrompt& other) const = 0;
    /// Whether it is dismissed as soon as any other asks to open.
    virtual bool DismissOnYield() const = 0;
};

class IFreshRidePrompt : public virtual IPrompt {
public:
    /// Set when its view has finished opening.
    bool TheySeenMe = false;
};

template <class T>
class IResolvablePrompt : public virtual IPrompt {
public:
    virtual T Result() const = 0;
    virtual void Resolve(T answer) = 0;
};

template <class T>
class IChoicePrompt : public virtual IResolvablePrompt<T> {
public:
    virtual std::vector<T> ValidChoices() const = 0;
};

/// While it is current, its host treats the scene behind it as out of reach.
class IBlockWorldSpacePrompt : public virtual IPrompt {};

/// The flag behind `Resolved`.
class BasicPrompt : public virtual IPrompt {
public:
    bool Resolved() const final { return resolved; }

protected:
    void SetResolved(bool value) { resolved = value; }

private:
    bool resolved = false;
};

class SimpleFlavoredPrompt : public BasicPrompt, public ITemplatePrompt {
public:
    using BasicPrompt::SetResolved;

    Flavors TemplateLookupTags() const override { return instanceFlavors; }
    void AddFlavors(const Flavors& flavors) {
        instanceFlavors.insert(instanceFlavors.end(), flavors.begin(), flavors.end());
    }

protected:
    SimpleFlavoredPrompt() = default;

private:
    Flavors instanceFlavors;
};

namespace PromptFlavors {

inline constexpr const char* WaitingForServer = "WaitingForServer";
inline constexpr const char* GenericPrompt = "GenericPrompt";
inline constexpr const char* SaveIcon = "SaveIcon";
inline constexpr const char* FadeOutIn = "FadeOutIn";
inline constexpr const char* Demo = "Demo";
inline constexpr const char* Playmat = "Playmat";
inline constexpr const char* Frontend = "Frontend";
inline constexpr const char* Desktop = "Desktop";
inline constexpr const char* Mobile = "Mobile";
inline constexpr const char* Leaderboard = "Leaderboard";
inline constexpr const char* Hideable = "Hideable";
inline constexpr const char* Settings = "Settings";
inline constexpr const char* Confirm = "Confirm";
inline constexpr const char* ConfirmOrCancel = "ConfirmOrCancel";
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* Narrow = "Narrow";

}  // namespace PromptFlavors

/// Names where a prompt is shown.
class IPromptScope {
public:
    virtual ~IPromptScope() = default;
};

/// Routes a prompt to the prompter that lists it.
class ModalScope final : public engine::Asset, public IPromptScope {
public:
    static void Describe(engine::Type<ModalScope>& type) { type.Base<Asset>().Field("layer", &ModalScope::layer); }

    /// Goes to the prompter that allows no scope.
    static constexpr std::nullptr_t None = nullptr;

    /// By layer; any scope comes after none.
    int CompareTo(const engine::Ref<ModalScope>& other) const {
        return other ? int{layer > other->layer} - int{layer < other->layer} : 1;
    }

    /// The input layer of its prompts.
    int layer = 0;
};

class ModalScopeReference final : public engine::Component {
public:
    static void Describe(engine::Type<ModalScopeReference>& type) {
        type.Base<Component>().Field("scope", &ModalScopeReference::scope);
    }

    engine::Ref<ModalScope> scope;
};

}  // namespace kvr::ui
