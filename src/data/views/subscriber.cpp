/*
 * Passes engine events on to a subclass's hooks, and keeps the composition that its provider last
 * offered.
 */
#include "data/views/subscriber.h"

namespace kvr::data {

void Subscriber::Republish() {
    // A copy, because a hook may give the provider other data.
    if (const DataCompositionPtr offered = provider ? provider->Data() : nullptr) setData(offered);
}

void Subscriber::ManagedUpdate() {
    if (subscriberEnabled) update();
}

void Subscriber::HandleApplicationQuit() {
    quitting = true;
    handleApplicationQuit();
}

void Subscriber::OnEnable() {
    subscriberEnabled = true;
    onEnable();
}

void Subscriber::OnDisable() {
    subscriberEnabled = false;
    if (!quitting) onDisable();
}

void Subscriber::OnStart() {
    SubscriptionProvider::Subscribe(*this, provider, false);
    start();
    Republish();
}

void Subscriber::OnDestroy() {
    if (quitting) return;
    // The hook runs before the component leaves its provider.
    onDestroy();
    SubscriptionProvider::Unsubscribe(provider, *this);
}

void Subscriber::setData(const DataCompositionPtr& value) {
    if (value == composition) return;
    // Stored before the hook runs, so `dataChanged` reads the new data, and the same composition
    // delivered again from inside it stops at the check above.
    composition = value;
    dataChanged();
}

}  // namespace kvr::data
