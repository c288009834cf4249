/*
 * Keeps one unit view per child of the bound entity and a pooled position request for each of
 * them. Init empties the container, binds the entity, finds the path and view providers and then
 * creates the units. AddView enters a unit in views, viewMap and positionMap, and those three must
 * agree whichever way the unit leaves: by RemoveView, by its own despawn, by reset, or with the
 * whole container in OnDespawn. Derived kinds place units by changing their requests through
 * UpdatePosition.
 */
#include "boardview/containers/container_view.h"

#include <algorithm>

#include "boardview/views/path_provider.h"
#include "boardview/views/view_manager.h"
#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "engine/scene/instantiate.h"

namespace kvr::boardview {

using namespace engine;

void ContainerView::Describe(Type<ContainerView>& type) {
    type.Base<EntityView>()
        .Named("wux.src.views.ContainerView")
        .Field("register", &ContainerView::register_)
        .Field("container", &ContainerView::container)
        .Field("destinationID", &ContainerView::destinationID)
        .Field("moveLayer", &ContainerView::moveLayer)
        .Field("pathGroup", &ContainerView::pathGroup);
}

ViewManager* ContainerView::viewManager() {
    if (!vm) vm = core::Finder::FindOrThrow<ViewManager>();
    return vm.Get();
}

ui::PoolManager::PositionPool& ContainerView::positionPool() {
    if (!pm) pm = core::Finder::FindOrThrow<ui::PoolManager>();
    return pm->Positions();
}

void ContainerView::Init(data::EntityPtr entity, Ref<EntityView> parentView) {
    // The order matters: reset reads data to find the old registration, so it runs before the new
    // entity is bound, and the view provider must exist before CreateViews spawns from it.
    reset();
    EntityView::Init(entity, std::move(parentView));
    ce = core::Finder::FindOrThrow<commands::CommandExecutor>();
    initPathGroup();
    initViewProvider();
    if (register_ && entity) viewManager()->AddView(*this, ViewLayers::Default);
    if (!container) container = &transform();
    if (entity) CreateViews(entitiesToCreateOnInit(), nullptr);
}

void ContainerView::initPathGroup() {
    // The component on this object is looked up only when no pathGroup is set, so a set pathGroup
    // wins. The instance found is kept, and a later Init does not search or copy again.
    if (!pathProviderInstance && !pathGroup) {
        pathProviderInstance = GetComponent<PathProvider>();
        if (pathProviderInstance) pathProviderInstance->Init();
    }
    if (!pathProviderInstance && pathGroup) {
        pathProviderInstance =
            &pathGroup->sceneObject() == &sceneObject() ? pathGroup : Instantiate(pathGroup, &transform());
        pathProviderInstance->Init();
    }
    if (!pathProviderInstance && vm) pathProviderInstance = vm->pathGroup;
}

void ContainerView::AddPathToContext(MoveContext& context) {
    if (pathProviderInstance) pathProviderInstance->AddPathToContext(context);
}

void ContainerView::initViewProvider() {
    if (viewProvider) return;
    viewProvider = GetComponent<UnitViewProvider>();
    if (!viewProvider) viewProvider = sceneObject().AddComponent<UnitViewProvider>();
    viewProvider->Init(this);
}

std::vector<data::EntityPtr> ContainerView::entitiesToCreateOnInit() {
    if (!data) return {};
    // A copy of the list, so creating views does not depend on the entity's own child list staying
    // unchanged.
    const auto& children = data->Children();
    return {children.begin(), children.end()};
}

void ContainerView::CreateViews(const std::vector<data::EntityPtr>& entities, const std::vector<int>* slots) {
    // The count is taken once, before anything is added. With 3 units held and no slots, two
    // entities ask for slots 3 and 4. If the first yields no view, the second still asks for 4,
    // which is past the end, and AddView puts it at 3. A slots list that is too short falls back
    // to the same numbering for the rest.
    const int first = ViewCount();
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const int slot = slots && i < slots->size() ? (*slots)[i] : first + static_cast<int>(i);
        if (const Ref<UnitView> view = createView(entities[i])) AddView(*view, slot);
    }
    LayoutViews();
}

// The unit is bound, parented and, if need be, registered, but not yet held: until AddView takes
// it in, it has no request and ViewForComponent does not find it.
Ref<UnitView> ContainerView::createView(const data::EntityPtr& entity) {
    const Ref<UnitView> view = viewProvider->GetUnitView(entity);
    if (!view) return nullptr;
    view->Init(entity, this);
    view->transform().SetParent(ContainerForViewAndSlot(*view, -1), Keep::Local);
    if (register_) viewManager()->AddView(*view, ViewLayers::Default);
    return view;
}

void ContainerView::AddView(UnitView& view, int slot) {
    // Taking in a view held already moves it, so that it is never listed twice or left with a stray request.
    if (positionMap.contains(&view)) {
        view.poolable().OnDespawn.Remove(this, &ContainerView::onChildDespawned);
        withdrawRequest(view);
        forget(view);
    }
    // Counted after a view held already has been taken out. Moving the first of 3 units to slot 3
    // leaves a count of 2, so it is appended at index 2.
    const int index = slot < 0 || slot > ViewCount() ? ViewCount() : slot;
    views.insert(views.begin() + index, &view);
    view.transform().SetParent(ContainerForViewAndSlot(view, index), Keep::World);
    view.parent = this;
    // The request starts at the identity transform and gets its real place when a layout calls
    // UpdatePosition. The same object is kept in positionMap, so that exactly this one can be
    // withdrawn later.
    UnitPositionPtr request = positionPool().Get();
    request->Init(this, core::LocalTransform::IdentityTransform, ContainerForViewAndSlot(view, -1), moveLayer, true);
    positionMap.insert_or_assign(&view, request);
    view.AddPosition(request);
    // A view without data is held and laid out, but cannot be found by entity.
    if (view.data) viewMap.insert_or_assign(view.data.get(), &view);
    poolable().AddChild(view.poolable());
    view.poolable().OnDespawn.Add(this, &ContainerView::onChildDespawned);
    markDirty();
}

// Lets the unit go without despawning it or taking it off the ViewManager, so it can live on in
// another container.
void ContainerView::RemoveView(UnitView& view) {
    forget(view);
    view.poolable().OnDespawn.Remove(this, &ContainerView::onChildDespawned);
    withdrawRequest(view);
    poolable().RemoveChild(view.poolable());
    markDirty();
}

void ContainerView::forget(UnitView& view) {
    std::erase(views, Ref<UnitView>(&view));
    // Searched by view and not by entity, so the entry goes even if the view's data has changed
    // since it was added.
    std::erase_if(viewMap, [&](const auto& entry) { return entry.second == &view; });
}

void ContainerView::withdrawRequest(UnitView& view) {
    const auto found = positionMap.find(&view);
    if (found == positionMap.end()) {
        core::Debug::LogError("[ContainerView] Error view does not exist in positionMap : " + view.Name(), this);
        return;
    }
    // The copy keeps the request alive once its map entry is erased. It goes back to the pool
    // last, after the view has dropped it, because the pool may hand it out again.
    const UnitPositionPtr request = found->second;
    positionMap.erase(found);
    view.RemovePosition(request);
    positionPool().Release(request);
}

void ContainerView::onChildDespawned(Ref<ui::PoolableItem> item) {
    if (!item) return;
    item->OnDespawn.Remove(this, &ContainerView::onChildDespawned);
    const auto view = item->GetComponent<UnitView>();
    if (!view) return;
    withdrawRequest(*view);
    forget(*view);
}

void ContainerView::reset() {
    // Only its own entry on `Default` goes: what observers registered on other layers stays with the binding.
    if (register_ && data && vm && vm->HasViewFor(data->EntityID) && vm->ViewFor(data->EntityID) == this) {
        vm->RemoveView(data->EntityID, ViewLayers::Default);
    }
    // Each pass shortens the list, by forget or by erasing a reference that has become null;
    // without that erase the loop would not end.
    while (!views.empty()) {
        const Ref<UnitView> view = views.front();
        if (!view) {
            views.erase(views.begin());
            continue;
        }
        // Taken off before Despawn, else onChildDespawned would look for the withdrawn request
        // again and log an error.
        view->poolable().OnDespawn.Remove(this, &ContainerView::onChildDespawned);
        if (register_ && vm) vm->RemoveView(*view);
        withdrawRequest(*view);
        forget(*view);
        poolable().RemoveChild(view->poolable());
        view->poolable().Despawn();
    }
    // Clears entries whose view has become null, which forget cannot match.
    viewMap.clear();
}

UnitPositionPtr ContainerView::GetUnitPositionFor(UnitView& view) const {
    const auto found = positionMap.find(&view);
    return found == positionMap.end() ? nullptr : found->second;
}

void ContainerView::UpdatePosition(UnitView& view, const core::LocalTransform& position, int slot) {
    const UnitPositionPtr request = GetUnitPositionFor(view);
    if (!request) return;
    // The view holds this same request object, so it is changed in place and the view is then told
    // to look at it again.
    request->Position = position;
    request->Parent = ContainerForViewAndSlot(view, slot);
    view.UpdatePosition(request);
}

Ref<UnitView> ContainerView::ViewForComponent(const data::EntityPtr& entity) const {
    // Matches the entity object itself, not its id. AddView stores no null key, so a null entity
    // finds nothing.
    const auto found = viewMap.find(entity.get());
    return found == viewMap.end() ? nullptr : found->second;
}

// The base kind hangs every unit under one transform. A kind with a transform per slot overrides
// this and must also answer -1, which createView and AddView pass.
Ref<Transform> ContainerView::ContainerForViewAndSlot(const UnitView& /*view*/, int /*slot*/) {
    return container ? container : Ref<Transform>(&transform());
}

Routine ContainerView::OnPrepareToReceiveEntities(MoveContextPtr /*context*/) {
    co_return;
}

Routine ContainerView::OnPrepareToRemoveEntities(MoveContextPtr /*context*/) {
    co_return;
}

Routine ContainerView::OnEntitiesRemoved(MoveContextPtr /*context*/) {
    co_return;
}

void ContainerView::GetPositionsFor(const MoveContext& /*context*/, std::span<core::LocalTransform> result) {
    std::ranges::fill(result, core::LocalTransform::IdentityTransform);
}

void ContainerView::OnDespawn(Ref<ui::PoolableItem> item) {
    EntityView::OnDespawn(std::move(item));
    // Looked up without throwing, since the manager may already be gone; the requests are then
    // dropped instead of released.
    const auto pool = core::Finder::TryFind<ui::PoolManager>();
    // The units go with the container, as children of its poolable, and drop their requests then.
    for (const auto& [view, request] : std::exchange(positionMap, {})) {
        if (view) view->poolable().OnDespawn.Remove(this, &ContainerView::onChildDespawned);
        if (pool) pool->Positions().Release(request);
    }
    views.clear();
    viewMap.clear();
}

void UnitViewProvider::Describe(Type<UnitViewProvider>& type) {
    type.Base<Component>().Named("wux.src.views.UnitViewProvider");
}

// Must run before GetUnitView, which uses both managers unchecked. Throws when either is not
// found.
void UnitViewProvider::Init(Ref<ContainerView> owner) {
    containerView = std::move(owner);
    vm = core::Finder::FindOrThrow<ViewManager>();
    pm = core::Finder::FindOrThrow<ui::PoolManager>();
}

Ref<UnitView> UnitViewProvider::GetUnitView(const data::EntityPtr& /*entity*/) {
    return pm->Spawn(vm->defaultUnit);
}

void UnitViewOverrideProvider::Describe(Type<UnitViewOverrideProvider>& type) {
    type.Base<UnitViewProvider>()
        .Field("viewTemplateOverride", &UnitViewOverrideProvider::viewTemplateOverride)
        .Field("viewLayer", &UnitViewOverrideProvider::viewLayer);
}

void UnitViewOverrideProvider::Init(Ref<ContainerView> owner) {
    // The base call comes first because the fallback template is read from the vm that it finds.
    UnitViewProvider::Init(std::move(owner));
    viewTemplate = viewTemplateOverride ? viewTemplateOverride : vm->defaultUnit;
}

Ref<UnitView> UnitViewOverrideProvider::GetUnitView(const data::EntityPtr& /*entity*/) {
    const Ref<UnitView> view = pm->Spawn(viewTemplate);
    // Set at every spawn, as a pooled unit may still carry a layer from earlier use.
    if (view) view->Layer = viewLayer;
    return view;
}

}  // namespace kvr::boardview
