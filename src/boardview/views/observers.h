#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

#include "boardview/views/entity_view.h"
#include "core/services/finder.h"
#include "engine/canvas/canvas_group.h"
#include "engine/drawing/drawable.h"

namespace kvr::boardview {

/// A component under an entity view that redraws one aspect of it when its entity changes (wux.src.views.Observer).
class Observer : public data::DirtyBehaviour {
public:
    static void Describe(engine::Type<Observer>& type);

    void OnStart() override { start(); }
    /// Registers with the entity view found among its parents, and updates once.
    void Init();
    /// The poolable of the parent view's object.
    engine::Ref<ui::PoolableItem> GetPoolable() const;

    engine::Ref<EntityView> parent;

protected:
    virtual void start() { Init(); }
    /// The parent view's entity, none while it is missing or unbound.
    data::EntityPtr parentData() const { return parent ? parent->data : nullptr; }
};

/// Tries `Initialize` at each update until it succeeds, and again after each new binding or respawn.
class ObserveOnce : public Observer {
public:
    static void Describe(engine::Type<ObserveOnce>& type);

    void OnCreate() override;
    void DirtyUpdate() override;

protected:
    void onSpawn() { initialized = false; }
    virtual bool Initialize() = 0;

    bool initialized = false;
    std::weak_ptr<data::EntityComponent> cachedData;
};

/// An observer of one scene-wide notifier object.
class NotifiedObserver : public data::DirtyBehaviour {
public:
    static void Describe(engine::Type<NotifiedObserver>& type);

    /// Skipped while inactive or disabled, unless `updateWhenDisabled`.
    void DirtyUpdate() final;

    bool updateWhenDisabled = true;

protected:
    virtual void start() = 0;
    virtual void dirtyUpdate() = 0;

    engine::Ref<data::UpdateManager> updateManager;
};

/// Follows the scene's `T`; both it and the `UpdateManager` must be there when it starts.
template <class T>
class NotifiedObserverOf : public NotifiedObserver {
public:
    const engine::Ref<T>& Notifier() const { return notifier; }

    void OnStart() override {
        notifier = core::Finder::FindOrThrow<T>();
        updateManager = core::Finder::FindOrThrow<data::UpdateManager>();
        updateManager->UpdateMeWhenThisIsDirty(*this, notifier);
        start();
        dirtyUpdate();
        // Whatever observes this one updates in the next pass.
        updateManager->Add(*this);
    }
    void OnDestroy() override {
        if (notifier && updateManager) updateManager->DontUpdateMeWhenThisIsDirty(*this, notifier);
    }

protected:
    engine::Ref<T> notifier;
};

/// Calls `versionChanged` when the parent view's `T` has a new version, or a new `T` arrives with a new binding.
/// `T` is a versioned model: the entity itself, or a component of its composition.
template <class T>
class VersionedDataComponentObserver : public Observer {
public:
    const std::shared_ptr<T>& Model() const { return model; }

    void DirtyUpdate() override {
        const data::EntityPtr entity = parentData();
        const data::DataCompositionPtr seen = entity ? entity->Composition() : nullptr;
        if (seen != composition) rebind(entity, seen);
        if (model && model->Version() != cachedVersion) {
            versionChanged();
            if (model) cachedVersion = model->Version();
        }
    }

protected:
    virtual void versionChanged() = 0;

    /// Forgets the model and the composition, so that the same entity bound again brings its model back.
    void clearModel(engine::Ref<ui::PoolableItem> item) {
        model = nullptr;
        cachedVersion = 0;
        composition = nullptr;
        if (item) item->OnDespawn.Remove(this, &VersionedDataComponentObserver::clearModel);
    }

    std::shared_ptr<T> model;
    data::DataCompositionPtr composition;
    std::uint64_t cachedVersion = 0;

private:
    void rebind(const data::EntityPtr& entity, const data::DataCompositionPtr& seen) {
        model = nullptr;
        cachedVersion = 0;
        composition = seen;
        if constexpr (std::convertible_to<data::EntityComponent*, T*>) {
            model = entity;
        } else {
            if (seen) model = seen->template TryGetOne<T>();
        }
        if (const auto poolable = GetPoolable()) {
            poolable->OnDespawn.Add(this, &VersionedDataComponentObserver::clearModel);
        }
    }
};

/// Keeps the drawing below it hidden while its view is unbound, and for one frame after it is enabled.
class HideChildrenUntilDataObserver : public Observer {
public:
    static void Describe(engine::Type<HideChildrenUntilDataObserver>& type);

    void OnCreate() override;
    void OnEnable() override;
    void DirtyUpdate() override;

    /// Takes in the drawing of the target and its active children, less what is excluded.
    void TrackChildrenOfTarget(engine::SceneObject& target, const std::vector<engine::Ref<engine::Drawable>>* renderers,
                               const std::vector<engine::Ref<engine::CanvasGroup>>* canvasGroups);

    std::vector<engine::Ref<engine::Drawable>> excludeRenderers;
    std::vector<engine::Ref<engine::CanvasGroup>> excludeCanvasGroups;
    std::vector<engine::Ref<engine::Drawable>> hiddenRenderers;
    std::vector<engine::Ref<engine::CanvasGroup>> hiddenCanvasGroups;

private:
    engine::Routine showAfterAFrame();
    void setShown(bool shown);
};

}  // namespace kvr::boardview
