#pragma once

#include <functional>
#include <memory>

#include "core/events/event_dispatcher.h"
#include "input/presses/input_manager.h"

namespace kvr::input {

/// An event about a press on a transform, which is its source. Each ancestor gets one of its own; none bubbles.
class TransformPressEvent : public PressEvent {
public:
    static void Describe(engine::Type<TransformPressEvent>& type);

    /// Throws `ArgumentNullException` without a transform.
    TransformPressEvent(PressPtr press, engine::Ref<engine::Transform> transform);

    engine::Ref<engine::Transform> Transform;
};

/// Recognises something in the presses that start on one transform.
class IPressProcessor {
public:
    virtual ~IPressProcessor() = default;

    virtual engine::Ref<engine::Transform> Transform() const = 0;
    virtual bool ReadyForCleanUp() const = 0;
    virtual void Process(PressEvent& event) = 0;
    virtual void Update(float unscaledTime) = 0;
};

/// What the click and drag recognisers share.
class TransformPressProcessor : public IPressProcessor {
public:
    engine::Ref<engine::Transform> Transform() const override { return transform; }
    bool ReadyForCleanUp() const override { return readyForCleanup; }

protected:
    explicit TransformPressProcessor(engine::Ref<engine::Transform> transform) : transform(std::move(transform)) {}

    /// Throws `ArgumentException` for a press that began elsewhere.
    void checkBeganHere(const Press& press) const;

    engine::Ref<engine::Transform> transform;
    bool readyForCleanup = false;
};

/// Keeps a processor for each transform on which a press has started, until it has been idle long enough.
class PressProcessors final : public engine::Tracked {
public:
    using Factory = std::function<std::unique_ptr<IPressProcessor>(const engine::Ref<engine::Transform>&)>;

    explicit PressProcessors(Factory factory) : factory(std::move(factory)) {}

    /// Processes the manager's presses from now on.
    void ListenTo(const engine::Ref<InputManager>& manager);
    void StopListening();

    /// Starts and ends alike go to the transforms on which the press started.
    void Process(PressEvent& event);
    void Update(float unscaledTime);

private:
    Factory factory;
    engine::Ref<InputManager> input;
    engine::OrderedMap<engine::Ref<engine::Transform>, std::unique_ptr<IPressProcessor>> map;
};

inline bool IsStart(const PressEvent& event) {
    return dynamic_cast<const PressStartedEvent*>(&event) != nullptr;
}

}  // namespace kvr::input
