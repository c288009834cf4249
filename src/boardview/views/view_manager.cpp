/*
 * Maps entity ids to views, one map per layer, and binds the scene's views to the match state. A
 * registration is written twice, in the layer's map and in the view's own `registrations`, so that
 * a view can be taken out without searching the layers. `OnCreate` must run before a container is
 * added, since it sets the map of containers. `Clear` and the two deserialize methods end with an
 * event to which observers can react. Started motions are kept apart in a global list, reachable
 * without a manager.
 */
#include "boardview/views/view_manager.h"

#include <algorithm>

#include "boardview/views/unit_view.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/assets/scenes.h"
#include "engine/base/global.h"
#include "match/entities/entities_provider.h"

namespace kvr::boardview {

using namespace engine;

namespace {

constexpr int ViewsPerFrame = 5;

/// The motions that have started, so that anyone can ask whether the board has come to rest.
struct MotionsFiled {
    std::vector<std::weak_ptr<IBoardMotion>> motions;
};

std::vector<Ref<ZindleView>> activeViews() {
    std::vector<Ref<ZindleView>> views = Scenes::FindComponents<ZindleView>();
    std::erase_if(views, [](const Ref<ZindleView>& view) { return !view->IsActiveAndEnabled(); });
    return views;
}

EntityInitializationContext mirrorContext() {
    return {core::Finder::FindOrThrow<match::EntitiesProvider>()->Entities(), nullptr};
}

}  // namespace

void ViewManager::Describe(Type<ViewManager>& type) {
    type.Base<Component>()
        .Named("wux.src.views.ViewManager")
        .Field("defaultUnit", &ViewManager::defaultUnit)
        .Field("pathGroup", &ViewManager::pathGroup)
        .Operation("Clear", &ViewManager::Clear)
        .Operation("OnDeserialize", &ViewManager::OnDeserialize);
}

void ViewManager::OnCreate() {
    // The service locator may not know this manager yet, so its group is told.
    if (pathGroup) {
        pathGroup->vm = this;
        pathGroup->Init();
    }
    // The pointer stays valid as layers are added, because an `unordered_map` does not move its
    // elements. It is set before `init`, which may already add containers.
    containerViewsMap = &LayerFor(ViewLayers::Container);
    init();
}

void ViewManager::AddPathToContext(MoveContext& context) {
    if (pathGroup) pathGroup->AddPathToContext(context);
}

void ViewManager::TrackMotion(std::weak_ptr<IBoardMotion> motion) {
    auto& motions = Global<MotionsFiled>::Get().motions;
    // Swept at each filing too, so that dead motions do not pile up when nobody asks `IsStill`.
    std::erase_if(motions, [](const std::weak_ptr<IBoardMotion>& each) { return each.expired(); });
    motions.push_back(std::move(motion));
}

bool ViewManager::IsStill() {
    MotionsFiled* filed = Global<MotionsFiled>::TryGet();
    if (!filed) return true;
    // Asking also prunes: a motion found at rest is dropped and, should it start again, counts
    // only when filed anew.
    std::erase_if(filed->motions, [](const std::weak_ptr<IBoardMotion>& each) {
        const auto motion = each.lock();
        return !motion || !motion->InMotion();
    });
    return filed->motions.empty();
}

ViewManager::LayerMap& ViewManager::LayerFor(int layer) {
    // Creates an empty map for a layer asked for the first time; the const look-ups use `find` and
    // add none.
    return viewLayersMap[layer];
}

void ViewManager::AddView(EntityView& view, int layer) {
    if (!view.data) throw ArgumentNullException("view.data");
    const core::EntityID& id = view.data->EntityID;
    LayerMap& map = LayerFor(layer);
    // Refused before anything is written, so a throw leaves the view's list and the older entry as
    // they were.
    if (map.contains(id)) throw InvalidOperationException(core::Format("View already registered for {0}", id));
    map.emplace(id, &view);
    view.registrations.emplace_back(layer, id);
    if (layer == ViewLayers::Default && view.IsContainer()) {
        // Only a container's own registration on `Default` puts it here, and only its removal takes it away.
        containerViewsMap->insert_or_assign(id, &view);
        view.registrations.emplace_back(ViewLayers::Container, id);
    }
}

void ViewManager::RemoveView(EntityView& view) {
    // The list holds the ids as they were at registration, so this works even after the view was
    // bound to another entity. A container's second entry is in the list as well.
    for (const auto& [layer, id] : std::exchange(view.registrations, {})) {
        LayerMap& map = LayerFor(layer);
        if (const auto found = map.find(id); found != map.end() && found->second == &view) map.erase(found);
    }
}

void ViewManager::RemoveView(const core::EntityID& id, int layer) {
    LayerMap& map = LayerFor(layer);
    const auto found = map.find(id);
    if (found == map.end()) return;
    if (EntityView* view = found->second.Get()) {
        std::erase(view->registrations, std::pair(layer, id));
        // The container entry goes along only if it holds this same view.
        if (layer == ViewLayers::Default && containerViewsMap->contains(id) && (*containerViewsMap)[id] == view) {
            containerViewsMap->erase(id);
            std::erase(view->registrations, std::pair(ViewLayers::Container, id));
        }
    }
    map.erase(found);
}

Ref<EntityView> ViewManager::ViewFor(const core::EntityID& id, int layer) const {
    if (const auto map = viewLayersMap.find(layer); map != viewLayersMap.end()) {
        if (const auto found = map->second.find(id); found != map->second.end() && found->second) {
            return found->second;
        }
    }
    // The message names the bare id, or the entity's path, " : " and the id when the entities are
    // initialized and know it.
    std::string text = core::ToText(id);
    if (const auto provider = core::Finder::TryFind<match::EntitiesProvider>(); provider && provider->Initialized()) {
        data::EntityPtr entity;
        if (provider->Entities()->TryGetValue(id, entity)) text = entity->GetPath() + " : " + text;
    }
    throw KeyNotFoundException("View Not Found For " + text);
}

bool ViewManager::HasViewFor(const core::EntityID& id, int layer) const {
    const auto map = viewLayersMap.find(layer);
    if (map == viewLayersMap.end()) return false;
    const auto found = map->second.find(id);
    // An entry whose view is gone counts as none, as in `ViewFor`.
    return found != map->second.end() && found->second;
}

bool ViewManager::HasContainerViewFor(const core::EntityID& id, int /*layer*/) const {
    const auto found = containerViewsMap->find(id);
    return found != containerViewsMap->end() && found->second;
}

void ViewManager::Clear() {
    // Copied first, since a `Reset` that adds or removes a container would upset a loop over the
    // map itself.
    std::vector<Ref<EntityView>> containers;
    for (const auto& [id, view] : *containerViewsMap) containers.push_back(view);
    for (const Ref<EntityView>& view : containers) {
        if (view) view->Reset();
    }
    for (auto& [layer, map] : viewLayersMap) {
        for (auto& [id, view] : map) {
            // Emptied here, while the map still leads to the views; their entries go in the next
            // step.
            if (view) view->registrations.clear();
        }
        // The maps are emptied but kept, so `containerViewsMap` still points at a live one.
        map.clear();
    }
    OnStateUninitialize.Raise();
}

void ViewManager::OnDeserialize() {
    const EntityInitializationContext context = mirrorContext();
    for (const Ref<ZindleView>& view : activeViews()) {
        // Tested again, since binding an earlier view may have destroyed this one.
        if (view) view->InitFromContext(context);
    }
    OnStateInitialize.Raise();
}

Routine ViewManager::DeserializeOverTime() {
    const EntityInitializationContext context = mirrorContext();
    int done = 0;
    // The list is taken once at the start; views that turn up during later frames are not in it.
    for (const Ref<ZindleView>& view : activeViews()) {
        if (view) view->InitFromContext(context);
        // With 12 views it pauses after the 5th and the 10th, then binds the last two and raises
        // the event in the third frame.
        if (++done % ViewsPerFrame == 0) co_yield NextFrame;
    }
    OnStateInitialize.Raise();
}

}  // namespace kvr::boardview
