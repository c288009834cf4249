#include "engine/scene/world.h"

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/prefetch.h"
#include "engine/scene/transform.h"

namespace kvr::engine {

void HandlerList::Add(Component& component) {
    component.*slot = static_cast<int>(components.size());
    components.push_back(&component);
}

void HandlerList::Remove(Component& component) {
    if (component.*slot < 0) return;
    components[std::exchange(component.*slot, -1)] = nullptr;
    hasGaps = true;
}

void HandlerList::CallAll() {
    if (std::exchange(hasGaps, false)) closeGaps();
    for (std::size_t i = 0, count = components.size(); i < count; ++i) {
        if (Component* component = components[i]) Log::Guard([&] { (component->*handler)(); }, component);
    }
}

void HandlerList::closeGaps() {
    std::erase(components, nullptr);
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->*slot = static_cast<int>(i);
}

World& World::Get() {
    return Global<World>::Get();
}

void World::Adopt(std::shared_ptr<Object> object) {
    const int id = object->InstanceID();
    objects.emplace(id, std::move(object));
}

Object* World::Find(int instanceID) const {
    const auto found = objects.find(instanceID);
    return found == objects.end() ? nullptr : found->second.get();
}

void World::Bury(Object& object) {
    destroyed.push_back(object.shared_from_this());
    objects.erase(object.InstanceID());
    NoteChange();
}

void World::StartHandling(Component& component) {
    if (component.description->handlesFrame) frameHandlers.Add(component);
    if (component.description->handlesLateFrame) {
        (component.description->lateFrameLast ? lastLateFrameHandlers : lateFrameHandlers).Add(component);
    }
    if (component.description->handlesPhysicsStep) physicsStepHandlers.Add(component);
}

void World::StopHandling(Component& component) {
    frameHandlers.Remove(component);
    (component.description->lateFrameLast ? lastLateFrameHandlers : lateFrameHandlers).Remove(component);
    physicsStepHandlers.Remove(component);
}

void World::StartNewComponents() {
    // After a long list is built, few of the new components, or of their handles' identities, are in the caches. So
    // each batch is looked at in a loop of its own, in which no read waits for another, before any of it starts; and
    // each handle is let go while it is at hand. A handler may still destroy a component of the batch.
    // A start handler may add components; those join the list behind the batch and start in this same call.
    constexpr std::size_t batch = 16;
    for (std::size_t first = 0, end = 0; first < starting.size(); first = end) {
        end = std::min(starting.size(), first + batch);
        for (std::size_t i = first; i < end; ++i) Prefetch(starting[i].Get(), sizeof(Component));
        for (std::size_t i = first; i < end; ++i) {
            const Ref<Component> component = std::move(starting[i]);
            if (component) component->start();
        }
    }
    starting.clear();
}

void World::DestroyDoomed() {
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (Object* object = doomed[i].Get()) Log::Guard([object] { object->destroy(); });
    }
    doomed.clear();
}

void World::FreeDestroyed() {
    while (!destroyed.empty()) std::exchange(destroyed, {}).clear();
}

void World::ClearScenes() {
    for (const Ref<Transform>& root : std::vector<Ref<Transform>>(roots.begin(), roots.end())) {
        if (root && !root->sceneObject().isKept) DestroyImmediate(root->sceneObject());
    }
}

void World::DestroyWhere(FunctionRef<bool(Object&)> isUnwanted) {
    std::vector<Ref<Object>> unwanted;
    for (const auto& [id, object] : objects) {
        if (isUnwanted(*object)) unwanted.push_back(*object);
    }
    for (const Ref<Object>& object : unwanted) DestroyImmediate(object);
}

void World::DestroyEverything() {
    // The scene goes before the kept objects, which hold the services that its handlers still use.
    ClearScenes();
    while (!roots.empty()) DestroyImmediate(roots.back()->sceneObject());
    while (!templateRoots.empty()) DestroyImmediate(templateRoots.back()->sceneObject());
    while (!objects.empty()) objects.begin()->second->destroy();
    FreeDestroyed();
}

}  // namespace kvr::engine
