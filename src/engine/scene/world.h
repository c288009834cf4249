#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"

namespace kvr::engine {

/// The running components that have one of the per-frame handlers. They may come and go while it is walked.
class HandlerList {
public:
    HandlerList(int Component::* slot, void (Component::*handler)()) : slot(slot), handler(handler) {}

    void Add(Component& component);
    void Remove(Component& component);
    void CallAll();

private:
    void closeGaps();

    int Component::* slot;
    void (Component::*handler)();
    std::vector<Component*> components;
    bool hasGaps = false;
};

/// The engine's own bookkeeping: it owns every scene object and asset, and takes the components through a frame.
/// Other code uses `Scenes`.
class World {
public:
    static World& Get();

    void Adopt(std::shared_ptr<Object> object);
    /// A scene object or asset by its instance id; null once it is destroyed.
    Object* Find(int instanceID) const;
    /// Keeps a destroyed object's memory until the frame has ended.
    void Bury(Object& object);
    void DestroyLater(Ref<Object> object) { doomed.push_back(std::move(object)); }
    std::vector<Transform*>& Roots(bool ofTemplates = false) { return ofTemplates ? templateRoots : roots; }

    /// Counts every change of the hierarchy, of sibling order, or of what is active and enabled; poses leave it
    /// alone, so that whatever follows the hierarchy is not rebuilt when only things move.
    std::uint64_t Revision() const { return revision; }
    void NoteChange() { ++revision; }
    /// Counts every change of a pose or a rectangle.
    std::uint64_t PoseRevision() const { return poseRevision; }
    void NotePoseChange() { ++poseRevision; }
    /// Counts the handlers of a rectangle's change of size that moved something in turn.
    std::uint64_t MovesByResizeHandlers() const { return movesByResizeHandlers; }
    void NoteMoveByResizeHandler() { ++movesByResizeHandlers; }

    void StartLater(Component& component) { starting.push_back(component); }
    void StartHandling(Component& component);
    void StopHandling(Component& component);

    void StartNewComponents();
    void CallPhysicsStepHandlers() { physicsStepHandlers.CallAll(); }
    void CallFrameHandlers() { frameHandlers.CallAll(); }
    void CallLateFrameHandlers() {
        lateFrameHandlers.CallAll();
        lastLateFrameHandlers.CallAll();
    }
    void DestroyDoomed();
    void FreeDestroyed();

    /// Destroys the roots that are not kept across scenes.
    void ClearScenes();
    void DestroyWhere(FunctionRef<bool(Object&)> isUnwanted);
    void DestroyEverything();

private:
    std::unordered_map<int, std::shared_ptr<Object>> objects;
    std::vector<Transform*> roots;
    std::vector<Transform*> templateRoots;
    std::vector<Ref<Component>> starting;
    HandlerList frameHandlers{&Component::frameSlot, &Component::OnFrame};
    HandlerList lateFrameHandlers{&Component::lateFrameSlot, &Component::OnLateFrame};
    // A component is in one of the two late lists, so they share its slot.
    HandlerList lastLateFrameHandlers{&Component::lateFrameSlot, &Component::OnLateFrame};
    HandlerList physicsStepHandlers{&Component::physicsStepSlot, &Component::OnPhysicsStep};
    std::vector<Ref<Object>> doomed;
    std::vector<std::shared_ptr<Object>> destroyed;
    std::uint64_t revision = 0;
    std::uint64_t poseRevision = 0;
    std::uint64_t movesByResizeHandlers = 0;
};

}  // namespace kvr::engine
