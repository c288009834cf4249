#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "core/client/application_quit_handler.h"
#include "data/views/subscription_provider.h"

namespace kvr::data {

/// A component that joins the nearest provider when it starts, and stays with it for life. Subclasses use the hooks in
/// place of the engine's handlers; once the application is quitting, `onDisable` and `onDestroy` no longer run.
class Subscriber : public engine::Component, public ISubscriber, public core::IApplicationQuitHandler {
public:
    const DataCompositionPtr& Data() const final { return composition; }
    void Republish() final;
    void ManagedUpdate() final;
    void HandleApplicationQuit() final;

    void OnEnable() final;
    void OnDisable() final;
    void OnStart() final;
    void OnDestroy() final;

protected:
    Subscriber() = default;

    virtual void onEnable() {}
    virtual void onDisable() {}
    /// After the provider is found, and before the first data arrives.
    virtual void start() {}
    virtual void onDestroy() {}
    virtual void handleApplicationQuit() {}
    /// Late in every frame, while it is enabled.
    virtual void update() {}
    virtual void setData(const DataCompositionPtr& value);
    virtual void dataChanged() {}

private:
    engine::Ref<SubscriptionProvider> provider;
    bool subscriberEnabled = false;
    bool quitting = false;
    DataCompositionPtr composition;
};

/// A subscriber whose model is the composition's first `T`. Given a composition without one, it keeps the old model.
template <class T>
class SubscriberOf : public Subscriber {
public:
    const std::shared_ptr<T>& Model() const { return model; }

protected:
    void setData(const DataCompositionPtr& value) override {
        if (value == Data()) return;
        Subscriber::setData(value);
        if (std::shared_ptr<T> found = value ? value->TryGetOne<T>() : nullptr) setModel(std::move(found));
    }

    virtual void setModel(std::shared_ptr<T> value) {
        if (!value) throw engine::ArgumentNullException();
        if (value == model) return;
        model = std::move(value);
        modelChanged();
    }
    virtual void modelChanged() {}

private:
    std::shared_ptr<T> model;
};

/// A subscriber that draws its model on every delivery, when the model's version has moved, and after it has been
/// enabled again.
template <class T>
class VersionedSubscriber : public SubscriberOf<T> {
protected:
    void setModel(std::shared_ptr<T> value) override {
        SubscriberOf<T>::setModel(std::move(value));
        draw();
    }
    void update() override {
        if (this->Model() && version() != cached) draw();
    }
    void onDisable() override { cached = 0; }

    virtual std::uint64_t version() { return this->Model()->Version(); }
    /// Draws the model.
    virtual void dirtyUpdate() = 0;

private:
    void draw() {
        cached = version();
        dirtyUpdate();
    }

    std::uint64_t cached = 0;
};

}  // namespace kvr::data
