#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "boardview/views/observers.h"
#include "boardview/views/zindle_view.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/picking/collider.h"
#include "match/selection/selection.h"
#include "playmat/monitor/validators.h"
#include "ui/pools/poolable_item.h"

namespace kvr::playmat {

class HintView;

/// One flavour of hint of a piece: a view placed in the scene, or a template spawned on first use.
struct HintViewModel {
    enum class InstantiationMode { Instance, Template };
    BOOST_DESCRIBE_NESTED_ENUM(InstantiationMode, Instance, Template)

    static void Describe(engine::Type<HintViewModel>& type);

    const std::string& GetKey() const { return flavor; }

    std::string flavor = "Default";
    InstantiationMode instantiationMode = InstantiationMode::Instance;
    engine::Ref<HintView> instance;
    engine::Ref<HintView> template_;
    /// Where a spawned view goes.
    engine::Ref<engine::Transform> container;
};

/// A view whose animator carries one bool for each strength of hint, and the triggers of the hint.
class HintView : public engine::Component {
public:
    static void Describe(engine::Type<HintView>& type);

    /// A view placed in the scene is `local`; a spawned one is destroyed once its hint is complete.
    void Init(HintViewModel::InstantiationMode mode, bool isLocal);
    void SetHint(const std::string& strength, bool value);
    void SetTrigger(const std::string& trigger);
    void OnHintComplete();
    /// The same, only while the bool of that strength is clear.
    void OnHintCompleteOnStrength(const std::string& strength);

    engine::Ref<boardview::ZindleView> view;
    bool local = false;

private:
    engine::Ref<engine::Animator> animator() const;

    HintViewModel::InstantiationMode mode = HintViewModel::InstantiationMode::Instance;
};

class HintManager;

/// The hints of the piece whose view it sits under, by flavour; registered with the hint manager under the entity of
/// the main-layer view. A flavour it lacks goes to its fallback.
class Hinter : public boardview::Observer {
public:
    static void Describe(engine::Type<Hinter>& type);

    void OnCreate() override;
    void OnDestroy() override;
    void DirtyUpdate() override;

    virtual void AddFallback(const engine::Ref<Hinter>& other) { fallback = other; }
    virtual void RemoveFallback() { fallback = nullptr; }
    virtual void SetHint(const std::string& flavor, const std::string& strength, bool value);
    void SetTrigger(const std::string& flavor, const std::string& trigger);
    const std::optional<core::EntityID>& EntityID() const { return entityID; }

    std::vector<HintViewModel> hints;

protected:
    /// The model of the flavour, with its view spawned when it is a template; null for an unknown flavour.
    HintViewModel* initHint(const std::string& flavor);

private:
    void onDespawn(engine::Ref<ui::PoolableItem> item);
    void unregister();

    engine::Ref<HintManager> manager;
    std::optional<core::EntityID> entityID;
    engine::Ref<boardview::EntityView> view;
    engine::Ref<ui::PoolableItem> poolItem;
    engine::Ref<Hinter> fallback;
};

/// The hints of a view that is no entity's; its owner calls it directly.
class ViewHinter : public engine::Component {
public:
    static void Describe(engine::Type<ViewHinter>& type);

    void OnCreate() override;

    void AddFallback(const engine::Ref<ViewHinter>& other) { fallback = other; }
    void RemoveFallback() { fallback = nullptr; }
    void SetHint(const std::string& flavor, const std::string& strength, bool value);
    void SetTrigger(const std::string& flavor, const std::string& trigger);

    std::vector<HintViewModel> hints;

private:
    HintViewModel* initHint(const std::string& flavor);
    void onDespawn(engine::Ref<ui::PoolableItem> item);

    engine::Ref<ui::PoolableItem> poolable;
    engine::Ref<ViewHinter> fallback;
};

/// Finds the hinter of an entity by its id, so that hints can be switched without knowing the view.
class HintManager : public engine::Component {
public:
    static constexpr const char* Weak = "Weak";
    static constexpr const char* Hinted = "Hinted";
    static constexpr const char* Strong = "Strong";
    static constexpr const char* Default = "Default";

    static void Describe(engine::Type<HintManager>& type);

    /// Replaces an earlier hinter of the id.
    void RegisterHinter(Hinter& hinter);
    /// Only while the id is still this hinter's.
    void UnRegisterHinter(Hinter& hinter);
    /// Ids without a hinter are passed over.
    void SetHint(const core::EntityID& id, const std::string& flavor, const std::string& strength, bool value);
    void SetHint(const std::vector<core::EntityID>& ids, const std::string& flavor, const std::string& strength,
                 bool value);
    void SetTrigger(const core::EntityID& id, const std::string& flavor, const std::string& trigger);
    void SetTrigger(const std::vector<core::EntityID>& ids, const std::string& flavor, const std::string& trigger);
    engine::Ref<Hinter> HinterFor(const core::EntityID& id) const;

private:
    std::unordered_map<core::EntityID, engine::Ref<Hinter>> hinterMap;
};

/// Lights the hint of its object while the gamepad's navigation has selected it.
class SelectableHintActivator : public boardview::Observer {
public:
    static void Describe(engine::Type<SelectableHintActivator>& type);

    void OnCreate() override;
    void OnDestroy() override;
    void DirtyUpdate() override;

    const engine::Ref<Hinter>& GetHinter() const { return hinter; }

    engine::Ref<engine::SceneObject> hintRoot;
    std::string inputType = "Gamepad";
    std::string hintFlavor = HintManager::Default;
    std::string hintStrengthEnabled = HintManager::Hinted;
    std::string hintStrengthDisabled = HintManager::Weak;

protected:
    virtual void cleanUp();
    virtual void init();
    virtual void activateHint();

    engine::Ref<data::UpdateManager> updateManager;
    bool initialized = false;

private:
    void turnOff();
    void onSpawn(engine::Ref<ui::PoolableItem> /*item*/) { init(); }
    void onDespawn(engine::Ref<ui::PoolableItem> /*item*/) { cleanUp(); }

    engine::Ref<Hinter> hinter;
    engine::Ref<CurrentEventSystemSelection> currentSystemSelection;
    bool hintActive = false;
    bool destroyed = false;
};

/// The same, also re-run whenever the match's selection changes.
class SelectionHintActivator : public SelectableHintActivator {
public:
    static void Describe(engine::Type<SelectionHintActivator>& type);

protected:
    void init() override;
    void cleanUp() override;

private:
    engine::Ref<match::Selection> selection;
};

/// Whether the collider of its object lies in the view of the playmat's camera; announced whenever the camera moves.
class OnScreenSelectableValidator : public data::DirtyBehaviour, public IDirtyValidator {
public:
    static void Describe(engine::Type<OnScreenSelectableValidator>& type);

    void OnCreate() override;
    void OnDestroy() override;
    /// False without a collider or a camera.
    bool Validate() override;

    engine::Ref<engine::BoxCollider> visibilityCollider;

private:
    void onSpawn(engine::Ref<ui::PoolableItem> item);
    void onDespawn(engine::Ref<ui::PoolableItem> item);
    void onCameraUpdate();
    void stopListening();

    engine::Ref<engine::Camera> mainCam;
    engine::Ref<data::UpdateManager> updateManager;
    engine::Ref<engine::Component> cameraUpdates;
    bool valid = false;
};

/// Shows the number of cards of its view's pile.
class PileCountObserver : public boardview::Observer {
public:
    static void Describe(engine::Type<PileCountObserver>& type);

    void DirtyUpdate() override;

    engine::Ref<engine::RichLabel> numberField;
};

/// A button that says, when it is enabled, whether its hint should show; an edition decides.
class ButtonHinter : public engine::Component {
public:
    void OnEnable() override;

    engine::Event<> OnShowHint;
    engine::Event<> OnHideHint;

protected:
    virtual bool showHinter() = 0;
};

}  // namespace kvr::playmat
