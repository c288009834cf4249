/*
 * Binds views to entities and unbinds them again. A context, a direct call or the scene
 * initializer leads to `Init`, which exchanges the entity, feeds the data provider, runs the init
 * strategy and then starts observing. Despawning takes the view from its manager and clears the
 * binding, so that a pooled view starts afresh.
 */
#include "boardview/views/entity_view.h"

#include "boardview/views/observers.h"
#include "boardview/views/view_manager.h"
#include "core/services/finder.h"
#include "match/entities/entities_provider.h"

namespace kvr::boardview {

using namespace engine;

void EntityView::Describe(Type<EntityView>& type) {
    type.Base<ZindleView>()
        .Named("wux.src.views.EntityView")
        .Field("Layer", &EntityView::Layer)
        .Field("initStrategy", &EntityView::initStrategy);
}

void EntityView::Init(data::EntityPtr entity, Ref<EntityView> parentView) {
    InitProperties();
    parent = std::move(parentView);
    dataObserver.Init();
    dataObserver.name = Name();
    // `data` is still the former entity here; it must be let go before it is overwritten, or its
    // changes would keep updating this view.
    if (data) dataObserver.UnobserveEntity(data);
    data = std::move(entity);
    bindDataProvider();
    // Runs after `data` is set, because observers initialized here update at once and read the
    // entity from the view.
    if (initStrategy) initStrategy->Init(*this);
    dataObserver.ObserveEntity(data);
}

void EntityView::bindDataProvider() {
    if (!dataProvider) dataProvider = GetComponent<data::ManagedDataProvider>();
    // An unbound view hands on a null composition, so that the provider does not keep the former
    // one.
    if (dataProvider) dataProvider->SetData(data ? data->Composition() : nullptr);
}

void EntityView::InitFromContext(const EntityInitializationContext& context) {
    // An entity from the provider wins over the one in the context. If neither has one, the view
    // keeps its present binding and is not unbound.
    if (const auto provider = GetComponent<EntityViewDataProvider>()) {
        if (data::EntityPtr provided = provider->ProvideData(context)) {
            Init(std::move(provided), context.parent);
            return;
        }
    }
    if (context.data) Init(context.data, context.parent);
}

void EntityView::OnDespawn(Ref<ui::PoolableItem> item) {
    ZindleView::OnDespawn(std::move(item));
    if (vm) vm->RemoveView(*this);
    data = nullptr;
    // The notifiers survive this, so observers below the view are still registered when it is
    // bound again.
    dataObserver.Reset();
    parent = nullptr;
    Layer = 0;
}

void EntityView::OnDestroy() {
    dataObserver.Reset();
}

void EntityView::SetLayer(int layer) {
    Layer = layer;
    markDirty();
}

void EntityViewDataProvider::Describe(Type<EntityViewDataProvider>& type) {
    type.Base<Component>().Named("wux.src.views.EntityViewDataProvider");
}

data::EntityPtr EntityViewDataProvider::ProvideData(const EntityInitializationContext& /*context*/) {
    return nullptr;
}

data::EntityPtr PlaymatViewDataProvider::ProvideData(const EntityInitializationContext& context) {
    if (context.data) return context.data;
    return context.entities ? context.entities->Playmat : nullptr;
}

void EntityViewInitializationStrategy::Describe(Type<EntityViewInitializationStrategy>& type) {
    type.Base<Component>();
}

void ObserverInitStrategy::Describe(Type<ObserverInitStrategy>& type) {
    type.Base<EntityViewInitializationStrategy>().Field("observersToInit", &ObserverInitStrategy::observersToInit);
}

// The view is not needed here: each observer looks up its own among its parents.
void ObserverInitStrategy::Init(EntityView& /*view*/) {
    for (const Ref<Observer>& observer : observersToInit) {
        if (observer) observer->Init();
    }
}

void EntityViewInitializer::Describe(Type<EntityViewInitializer>& type) {
    type.Base<Component>()
        .Field("views", &EntityViewInitializer::views)
        .Operation("Init", &EntityViewInitializer::Init);
}

void EntityViewInitializer::Init() {
    const auto provider = core::Finder::FindOrThrow<match::EntitiesProvider>();
    if (!provider->Initialized()) return;
    // The context carries no entity, so `EntityView::InitFromContext` binds only views whose
    // provider supplies one, such as the mirror's playmat.
    const EntityInitializationContext context(provider->Entities(), nullptr);
    // Goes over a copy, so that binding a view may change the list.
    for (const Ref<EntityView>& view : std::vector(views)) {
        if (view) view->InitFromContext(context);
    }
}

}  // namespace kvr::boardview
