#pragma once

#include <memory>
#include <utility>

#include "core/scene/scene_object_interfaces.h"
#include "data/composition/data_composition.h"
#include "data/containers/versioned_list.h"
#include "engine/scene/component.h"

namespace kvr::data {

/// A scene object that shows a model.
template <class T>
class IView : public virtual core::ISceneObject {
public:
    virtual std::shared_ptr<T> Model() const = 0;
    virtual void SetModel(std::shared_ptr<T> model) = 0;
};

/// A component that takes its data from the `SubscriptionProvider` above it.
class ISubscriber : public virtual core::ISceneObject {
public:
    virtual const DataCompositionPtr& Data() const = 0;
    /// Takes the provider's composition, if it has one.
    virtual void Republish() = 0;
    /// Called late in every frame.
    virtual void ManagedUpdate() = 0;
};

/// Hands one composition to the subscribers on its object and below, and polls them late in every frame, in the order
/// in which they subscribed. None may subscribe or leave while they are being called.
class SubscriptionProvider final : public engine::Component, public IView<DataComposition> {
public:
    const DataCompositionPtr& Data() const { return data; }
    /// Delivers another composition at once, to disabled subscribers too; the failure of one is logged.
    /// Setting none is logged as an error, and the subscribers keep what they have.
    void SetData(DataCompositionPtr value);
    DataCompositionPtr Model() const override { return data; }
    void SetModel(DataCompositionPtr model) override { SetData(std::move(model)); }

    /// The nearest one on the subscriber's own object or above it; absent when there is none.
    static engine::Ref<SubscriptionProvider> TryGetProvider(const ISubscriber& subscriber);
    /// Stores that provider in `provider`, and joins it. Throws `InvalidOperationException` when there is none.
    static void Subscribe(ISubscriber& subscriber, engine::Ref<SubscriptionProvider>& provider,
                          bool updateDataImmediately = true);
    /// A provider that is absent or destroyed is passed over.
    static void Unsubscribe(const engine::Ref<SubscriptionProvider>& provider, ISubscriber& subscriber);

    void OnLateFrame() override;

private:
    void deliverSubscription();

    VersionedList<engine::Ref<ISubscriber>> subscribers;
    DataCompositionPtr data;
};

/// Copies a template under `parent`, at the parent's origin, and gives it its data; its subscribers receive that as
/// they start. Throws `ArgumentNullException` for the first argument that is absent.
engine::Ref<SubscriptionProvider> InstantiateWithDataComposition(const engine::Ref<SubscriptionProvider>& template_,
                                                                 const engine::Ref<engine::Transform>& parent,
                                                                 DataCompositionPtr data,
                                                                 bool autoMatchRectSizeDeltas = false);

}  // namespace kvr::data
