#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

namespace kvr::data {

class UpdateManager;

/// Something that the `UpdateManager` updates. An implementer is also `Tracked`, so that it is left alone once it ends.
class IAmDirty {
public:
    IAmDirty() = default;
    /// A copy is not queued.
    IAmDirty(const IAmDirty&) {}
    IAmDirty& operator=(const IAmDirty&) = delete;
    virtual ~IAmDirty() = default;

    /// Redraws or recomputes from the current data.
    virtual void DirtyUpdate() = 0;

private:
    friend class UpdateManager;

    /// The manager's notes on this object, kept here so that they need no look-up.
    struct DirtyNode {
        /// This object as the manager tracks it, found once: the cast from this interface is dear, and moving pieces
        /// are queued in every frame.
        engine::Ref<IAmDirty> self;
        engine::AnyRef queuedIn;
        std::size_t place = 0;
        bool updated = false;
    };

    DirtyNode dirtyNode;
};

/// The plain component that the `UpdateManager` can update.
class DirtyBehaviour : public engine::Component, public IAmDirty {
public:
    void DirtyUpdate() override {}
};

/// Calls back those who draw changed data, in a pass that it runs in each frame and again late in it. A pass goes on
/// until no work is left, and updates each object at most once; the failure of one is logged.
class UpdateManager : public engine::Component {
public:
    /// Announces a changed object, so that its observers are updated; they come before the marked objects.
    void Add(const engine::Tracked& changed);
    /// Queues the object's own update; one that is queued already keeps its place.
    void MarkDirty(IAmDirty& object);
    /// Takes a queued object out, and lets the running pass update it again.
    void RemoveDirty(IAmDirty& object);

    /// With `chainObserver`, the observer's own observers are updated after it. Registering again changes nothing.
    void UpdateMeWhenThisIsDirty(IAmDirty& observer, const engine::AnyRef& observed, bool chainObserver = false);
    void DontUpdateMeWhenThisIsDirty(IAmDirty& observer, const engine::AnyRef& observed);

    /// Runs a pass now. Throws `InvalidOperationException` from inside one.
    void LateRoutineUpdate();
    void OnFrame() override { LateRoutineUpdate(); }
    /// After every other late handler, so that what they moved is drawn in the same frame.
    void OnLateFrame() override { LateRoutineUpdate(); }
    static constexpr bool LateFrameLast = true;

    std::string GetStatistics() const;
    std::string OutputDirtyObservers() const;

private:
    /// Throws `ArgumentException` for an object that is not `Tracked`.
    static const engine::Ref<IAmDirty>& track(IAmDirty& object);

    struct DirtyObserver {
        engine::Ref<IAmDirty> observer;
        bool chainObserver = false;
    };

    void updateObservers();
    void updateQueue();
    void normalize(const engine::AnyRef& changed);
    void noteUpdated(const engine::Ref<IAmDirty>& object);

    /// The queue; an object that was taken out leaves a gap.
    std::vector<engine::Ref<IAmDirty>> dirtyObjects;
    engine::OrderedMap<engine::AnyRef, std::monostate> objects;
    std::vector<engine::Ref<IAmDirty>> updatedObjects;
    std::vector<engine::Ref<IAmDirty>> normalizedObservers;
    engine::OrderedMap<engine::AnyRef, std::vector<DirtyObserver>> dirtyObservers;
    bool inPass = false;
};

}  // namespace kvr::data
