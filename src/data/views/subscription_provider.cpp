/*
 * Connects subscribers in a scene hierarchy with the composition held by a provider at or above
 * them. Subscribing finds the provider, joins its list and republishes at once if there is data;
 * data that comes later reaches the whole list through SetData. Both the delivery and the late
 * frame call walk the same list and pass over references that no longer hold.
 */
#include "data/views/subscription_provider.h"

#include <fmt/core.h>

#include "core/scene/scene_object_util.h"
#include "engine/base/log.h"

namespace kvr::data {

using engine::Ref;

void SubscriptionProvider::SetData(DataCompositionPtr value) {
    // Compares the pointers, so setting the same composition again delivers nothing, even if its
    // content has changed since.
    if (value == data) return;
    data = std::move(value);
    if (data) {
        deliverSubscription();
    } else {
        engine::Log::Error("SubscriptionProvider.Data set to null!", this);
    }
}

Ref<SubscriptionProvider> SubscriptionProvider::TryGetProvider(const ISubscriber& subscriber) {
    return subscriber.GetSceneObject().GetComponentInParent<SubscriptionProvider>();
}

void SubscriptionProvider::Subscribe(ISubscriber& subscriber, Ref<SubscriptionProvider>& provider,
                                     bool updateDataImmediately) {
    provider = TryGetProvider(subscriber);
    if (!provider) {
        throw engine::InvalidOperationException(fmt::format("Subscriber of type {} on {} found no provider.",
                                                            engine::TypeOf(typeid(subscriber)).name,
                                                            subscriber.GetSceneObject().Name()));
    }
    provider->subscribers.Add(subscriber);
    // Without data the subscriber is not called yet; it is already in the list, so the next
    // SetData reaches it.
    if (updateDataImmediately && provider->data) subscriber.Republish();
}

void SubscriptionProvider::Unsubscribe(const Ref<SubscriptionProvider>& provider, ISubscriber& subscriber) {
    if (provider) provider->subscribers.Remove(subscriber);
}

void SubscriptionProvider::OnLateFrame() {
    for (const Ref<ISubscriber>& subscriber : subscribers) {
        if (subscriber) subscriber->ManagedUpdate();
    }
}

void SubscriptionProvider::deliverSubscription() {
    for (const Ref<ISubscriber>& subscriber : subscribers) {
        // Guarded one by one, so that a subscriber that throws does not keep the data from those
        // after it.
        if (subscriber) engine::Log::Guard([&] { subscriber->Republish(); });
    }
}

Ref<SubscriptionProvider> InstantiateWithDataComposition(const Ref<SubscriptionProvider>& template_,
                                                         const Ref<engine::Transform>& parent, DataCompositionPtr data,
                                                         bool autoMatchRectSizeDeltas) {
    // The arguments are checked before anything is copied, so a refused call leaves no new object
    // behind.
    if (!template_) throw engine::ArgumentNullException("template");
    if (!parent) throw engine::ArgumentNullException("parent");
    if (!data) throw engine::ArgumentNullException("data");
    const auto copy = core::SceneObjectUtil::InstantiateAndZero(template_, parent, autoMatchRectSizeDeltas);
    copy->SetData(std::move(data));
    return copy;
}

}  // namespace kvr::data
