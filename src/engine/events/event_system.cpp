/*
 * Gives each frame's input to one module: UpdateCurrent takes the front system of the enabled
 * list, and its update polls the modules on its object, settles which is current and lets that one
 * process. OnEnable and OnDisable maintain the list that Current reads. RaycastAll uses no
 * system's state and works from the canvases alone.
 */
#include "engine/events/event_system.h"

#include "engine/base/global.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/drawing/enabled_list.h"
#include "engine/events/event_handlers.h"

namespace kvr::engine {

EventSystem& InputModule::eventSystem() const {
    // The result is dereferenced unchecked, so a module must share its object with an EventSystem.
    return *GetComponent<EventSystem>();
}

void EventSystem::Describe(Type<EventSystem>& type) {
    type.Base<Component>()
        .Field("firstSelected", &EventSystem::firstSelected)
        .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

Ref<EventSystem> EventSystem::Current() {
    const auto& all = EnabledList<EventSystem>::All();
    return all.empty() ? nullptr : all.front();
}

void EventSystem::UpdateCurrent() {
    if (const Ref<EventSystem> current = Current()) Log::Guard([&] { current->update(); }, current.Get());
}

void EventSystem::update() {
    Ref<InputModule> first;
    Ref<InputModule> asking;
    for (int i = 0; i < sceneObject().ComponentCount(); ++i) {
        auto* module = dynamic_cast<InputModule*>(&sceneObject().ComponentAt(i));
        if (!module || !module->IsActiveAndEnabled()) continue;
        // Updated before it is asked, so a module can answer ShouldActivateModule from what it
        // gathered here. Once one asks, later modules are updated but not asked.
        module->UpdateModule();
        if (!first) first = module;
        if (!asking && module->ShouldActivateModule()) asking = module;
    }
    // A module that asks displaces the current one. If none asks, a current module stays even when
    // disabled, and then nothing is processed in this frame.
    if (asking || !currentModule) changeModule(asking ? asking : first);
    if (currentModule && currentModule->IsActiveAndEnabled()) currentModule->Process();
}

void EventSystem::changeModule(const Ref<InputModule>& module) {
    if (module == currentModule) return;
    if (currentModule) currentModule->DeactivateModule();
    currentModule = module;
    if (currentModule) currentModule->ActivateModule();
}

void EventSystem::SetSelected(Ref<SceneObject> object) {
    if (selecting || object == selected) return;
    selecting = true;
    BaseEventData event;
    // During OnDeselect, Selected still gives the old object; during OnSelect it gives the new
    // one.
    Events::Send(selected, &IDeselectHandler::OnDeselect, event);
    selected = std::move(object);
    Events::Send(selected, &ISelectHandler::OnSelect, event);
    selecting = false;
}

bool EventSystem::IsPointerOverSceneObject(int pointerId) const {
    return currentModule && currentModule->IsPointerOverSceneObject(pointerId);
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    const auto height = [](const Canvas* canvas) { return std::pair(canvas->IsOverlay(), canvas->sortingOrder); };
    // Sorted by insertion into a list that is kept, since a resting pointer asks in every frame.
    std::vector<Canvas*>& canvases = Global<std::vector<Canvas*>>::Get();
    canvases.clear();
    for (const Ref<Canvas>& canvas : Canvas::All()) {
        // Keeps descending order, with overlays ahead of the rest whatever their sortingOrder. The
        // search stops at the first equal height, so of two equals the later one goes in front: 0,
        // 5a, 5b end as 5b, 5a, 0.
        canvases.insert(std::ranges::lower_bound(canvases, height(canvas.Get()), std::greater<>(), height),
                        canvas.Get());
    }
    for (Canvas* canvas : canvases) {
        canvas->ForEachGraphicAt(
            screenPoint, [&](Graphic& graphic) { results.push_back({graphic.sceneObject(), canvas->EventCamera()}); });
    }
}

void EventSystem::OnEnable() {
    EnabledList<EventSystem>::Join(*this);
}

void EventSystem::OnDisable() {
    // Deactivates the module while Current can still find this system in the list.
    Log::Guard([this] { changeModule(nullptr); }, this);
    EnabledList<EventSystem>::Leave(*this);
}

}  // namespace kvr::engine
