#pragma once

#include <optional>

#include "core/events/value_events.h"
#include "core/ids/id_kinds.h"
#include "data/entities/entity_component.h"
#include "data/views/subscriber.h"
#include "data/views/versioned_parent_transform.h"
#include "data/views/versioned_view.h"

namespace kvr::ui {

using EventForDataComp = engine::Event<const data::DataCompositionPtr&>;
using EventForEntityComp = engine::Event<const data::EntityPtr&>;
using EventArchID = engine::Event<const core::ArchetypeID&>;

/// Raises its event in each frame in which a model's version has moved.
class EventsForVersionedModelChange : public engine::Component {
public:
    static void Describe(engine::Type<EventsForVersionedModelChange>& type);

    virtual core::IVersionedModel& Model() const = 0;
    void OnFrame() override;

    engine::Event<> onVersionChanged;

private:
    std::uint64_t cachedVersion = 0;
};

class EventsForVersionedParentTransformChange : public EventsForVersionedModelChange {
public:
    static void Describe(engine::Type<EventsForVersionedParentTransformChange>& type);

    core::IVersionedModel& Model() const override { return *versionedTransform; }

    engine::Ref<data::VersionedParentTransform> versionedTransform;
};

/// Something that shows one page of several.
class IPaginatedDisplay : public virtual core::IVersionedModel {
public:
    virtual bool CanDecrementDisplay() const = 0;
    virtual bool CanIncrementDisplay() const = 0;
};

/// Tells whether the paged display on its object can turn each way: once at the start, and then on each change.
class EventsForCanPageDisplay : public data::VersionedView<IPaginatedDisplay> {
public:
    static void Describe(engine::Type<EventsForCanPageDisplay>& type);

    void OnStart() override;

    core::EventBool onCanDecrement;
    core::EventBool onCanIncrement;

protected:
    void dirtyUpdate() override;

private:
    std::optional<bool> cachedCanDecrement;
    std::optional<bool> cachedCanIncrement;
};

/// Hands the composition that is published above it, or null, to its listeners on request.
class DataCompositionEvents : public data::Subscriber {
public:
    static void Describe(engine::Type<DataCompositionEvents>& type);

    void Event_FireEvent() { dataCompositionEvents.Raise(Data()); }

    EventForDataComp dataCompositionEvents;
};

}  // namespace kvr::ui
