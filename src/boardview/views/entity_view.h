#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "boardview/views/entities_observer.h"
#include "boardview/views/zindle_view.h"
#include "data/updates/managed_data_provider.h"
#include "match/entities/entities.h"

namespace kvr::boardview {

class EntityView;
class EntityViewInitializationStrategy;
class Observer;
class UnitView;

/// What a view is bound with when a scene or a match state is loaded.
class EntityInitializationContext {
public:
    EntityInitializationContext(std::shared_ptr<match::Entities> entities, data::EntityPtr data,
                                engine::Ref<EntityView> parent = {})
        : entities(std::move(entities)), data(std::move(data)), parent(std::move(parent)) {}

    /// The same mirror, another entity, no parent.
    EntityInitializationContext WithData(data::EntityPtr other) const { return {entities, std::move(other)}; }

    std::shared_ptr<match::Entities> entities;
    /// May be none.
    data::EntityPtr data;
    engine::Ref<EntityView> parent;
};

/// A view bound to one entity of the match mirror (wux.src.views.EntityView).
class EntityView : public ZindleView {
public:
    static void Describe(engine::Type<EntityView>& type);

    /// Binds the view to the entity, or unbinds it for none; its observers run in the next pass.
    virtual void Init(data::EntityPtr entity, engine::Ref<EntityView> parentView);
    /// Unbinds the view; a container also despawns its unit views.
    void Reset() { Init(nullptr, nullptr); }
    void InitFromContext(const EntityInitializationContext& context) override;
    void OnDespawn(engine::Ref<ui::PoolableItem> item) override;
    void OnDestroy() override;

    void SetLayer(int layer);
    /// A container holds unit views, and the `ViewManager` also files it on `ViewLayers::Container`.
    virtual bool IsContainer() const { return false; }
    /// Lets go of a unit view that this view holds; a view that holds none does nothing.
    virtual void RemoveView(UnitView& /*view*/) {}
    /// Observers placed under the view register here.
    void AddDataObserver(data::IAmDirty& observer) { dataObserver.AddNotifier(observer); }
    void RemoveDataObserver(data::IAmDirty& observer) { dataObserver.RemoveNotifier(observer); }
    void ObserveEntity(const data::EntityPtr& entity) { dataObserver.ObserveEntity(entity); }
    void ObserveParentAndChildren(const data::EntityPtr& entity) { dataObserver.ObserveParentAndChildren(entity); }

    /// The view that holds this one, usually a container view.
    engine::Ref<EntityView> parent;
    /// None while unbound.
    data::EntityPtr data;
    int Layer = 0;
    engine::Ref<EntityViewInitializationStrategy> initStrategy;

protected:
    EntitiesObserver dataObserver;
    engine::Ref<data::ManagedDataProvider> dataProvider;

private:
    friend class ViewManager;

    void bindDataProvider();

    /// Where the `ViewManager` holds this view, so that despawning takes exactly those entries away.
    std::vector<std::pair<int, core::EntityID>> registrations;
};

/// Chooses the entity that a view on its object is bound to.
class EntityViewDataProvider : public engine::Component {
public:
    static void Describe(engine::Type<EntityViewDataProvider>& type);

    /// None by default.
    virtual data::EntityPtr ProvideData(const EntityInitializationContext& context);
};

/// The context's entity, else the mirror's playmat.
class PlaymatViewDataProvider final : public EntityViewDataProvider {
public:
    data::EntityPtr ProvideData(const EntityInitializationContext& context) override;
};

/// What a view does to itself as it is bound.
class EntityViewInitializationStrategy : public engine::Component {
public:
    static void Describe(engine::Type<EntityViewInitializationStrategy>& type);

    virtual void Init(EntityView& view) = 0;
};

/// Binds the listed observers to the view, in order.
class ObserverInitStrategy final : public EntityViewInitializationStrategy {
public:
    static void Describe(engine::Type<ObserverInitStrategy>& type);

    void Init(EntityView& view) override;

    std::vector<engine::Ref<Observer>> observersToInit;
};

/// Binds views placed in a scene once the mirror is there.
class EntityViewInitializer final : public engine::Component {
public:
    static void Describe(engine::Type<EntityViewInitializer>& type);

    /// Does nothing before the mirror is initialized.
    void Init();

    std::vector<engine::Ref<EntityView>> views;
};

}  // namespace kvr::boardview
