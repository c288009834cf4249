#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "boardview/containers/move_context.h"
#include "boardview/views/unit_view.h"
#include "commands/runners/command_executor.h"
#include "core/geometry/transform_values.h"

namespace kvr::boardview {

class PathProvider;
class UnitViewProvider;

/// The view of an entity whose children are pieces: it makes, holds and lays out their unit views, and answers the
/// moves that take pieces in and out (wux.src.views.ContainerView). Its kinds do the layout.
class ContainerView : public EntityView {
public:
    static void Describe(engine::Type<ContainerView>& type);

    /// Empties the container, binds it, and makes the unit views of the entity's children.
    void Init(data::EntityPtr entity, engine::Ref<EntityView> parentView) override;
    void OnDespawn(engine::Ref<ui::PoolableItem> item) override;

    /// Without slots, the units go behind those held now. Lays out at the end.
    virtual void CreateViews(const std::vector<data::EntityPtr>& entities, const std::vector<int>* slots);
    /// Spawns and binds the unit view of a child entity, registered when the container is.
    engine::Ref<UnitView> CreateView(const data::EntityPtr& entity) { return createView(entity); }
    bool IsContainer() const override { return true; }
    void RemoveView(UnitView& view) override;
    /// Takes the view in at the slot, or at the end for a slot that is negative or past it.
    virtual void AddView(UnitView& view, int slot);
    /// Changes the container's request for the view, which then moves if that request is the one shown.
    virtual void UpdatePosition(UnitView& view, const core::LocalTransform& position, int slot);

    virtual engine::Routine OnPrepareToReceiveEntities(MoveContextPtr context);
    virtual engine::Routine OnPrepareToRemoveEntities(MoveContextPtr context);
    /// Fills `result` with the target places of the context's units, in its order.
    virtual void GetPositionsFor(const MoveContext& context, std::span<core::LocalTransform> result);
    virtual engine::Routine OnEntitiesRemoved(MoveContextPtr context);
    virtual void LayoutViews() {}
    /// The transform under which a unit at that slot hangs; -1 for any.
    virtual engine::Ref<engine::Transform> ContainerForViewAndSlot(const UnitView& view, int slot);

    /// Lets the path provider of the pieces that leave this container choose the context's path.
    void AddPathToContext(MoveContext& context);
    const engine::Ref<PathProvider>& PathProviderInstance() const { return pathProviderInstance; }

    /// Null when the container holds none for the view.
    UnitPositionPtr GetUnitPositionFor(UnitView& view) const;
    /// Null when it holds no view of that child.
    engine::Ref<UnitView> ViewForComponent(const data::EntityPtr& entity) const;
    const std::vector<engine::Ref<UnitView>>& Views() const { return views; }
    int ViewCount() const { return static_cast<int>(views.size()); }

    /// Registers the container and its unit views with the `ViewManager`.
    bool register_ = false;
    engine::Ref<engine::Transform> container;
    std::string destinationID;
    int moveLayer = MoveLayers::Default;
    /// Used where it stands, or copied under the container when it stands elsewhere.
    engine::Ref<PathProvider> pathGroup;

protected:
    virtual engine::Ref<UnitView> createView(const data::EntityPtr& entity);
    /// Unregisters and despawns every unit view.
    virtual void reset();
    /// For a unit view despawned by someone else.
    virtual void onChildDespawned(engine::Ref<ui::PoolableItem> item);
    virtual std::vector<data::EntityPtr> entitiesToCreateOnInit();

    std::vector<engine::Ref<UnitView>> views;
    std::unordered_map<const data::EntityComponent*, engine::Ref<UnitView>> viewMap;
    std::unordered_map<engine::Ref<UnitView>, UnitPositionPtr> positionMap;
    engine::Ref<UnitViewProvider> viewProvider;
    engine::Ref<commands::CommandExecutor> ce;
    engine::Ref<PathProvider> pathProviderInstance;

private:
    /// Its own provider, else a copy of `pathGroup`, else the view manager's.
    void initPathGroup();
    void initViewProvider();
    /// Takes back the container's request; logs when it holds none.
    void withdrawRequest(UnitView& view);
    void forget(UnitView& view);
    ViewManager* viewManager();
    ui::PoolManager::PositionPool& positionPool();
};

/// Supplies a container's unit views from the `ViewManager`'s `defaultUnit`.
class UnitViewProvider : public engine::Component {
public:
    static void Describe(engine::Type<UnitViewProvider>& type);

    /// Without a container, finds the managers itself.
    virtual void Init(engine::Ref<ContainerView> owner);
    virtual engine::Ref<UnitView> GetUnitView(const data::EntityPtr& entity);

protected:
    engine::Ref<ViewManager> vm;
    engine::Ref<ContainerView> containerView;
    engine::Ref<ui::PoolManager> pm;
};

/// Supplies a template of its own, on a view layer of its own.
class UnitViewOverrideProvider final : public UnitViewProvider {
public:
    static void Describe(engine::Type<UnitViewOverrideProvider>& type);

    void Init(engine::Ref<ContainerView> owner) override;
    engine::Ref<UnitView> GetUnitView(const data::EntityPtr& entity) override;

    engine::Ref<UnitView> viewTemplateOverride;
    int viewLayer = 0;

private:
    engine::Ref<UnitView> viewTemplate;
};

}  // namespace kvr::boardview
