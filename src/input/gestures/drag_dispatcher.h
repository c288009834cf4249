#pragma once

#include <unordered_set>

#include "input/presses/press_processors.h"

namespace kvr::input {

/// Nothing is raised while a drag moves: listeners read its press.
class DragEvent : public TransformPressEvent {
public:
    static void Describe(engine::Type<DragEvent>& type) { type.Base<TransformPressEvent>(); }

    using TransformPressEvent::TransformPressEvent;
};

class DragStartedEvent final : public DragEvent {
public:
    using DragEvent::DragEvent;
};

class DragEndedEvent final : public DragEvent {
public:
    using DragEvent::DragEvent;
};

class IDragConfig {
public:
    virtual ~IDragConfig() = default;

    /// The pixels that a press may move without becoming a drag.
    virtual float DragSlop() const = 0;
};

/// Only a press that starts while no other is on the transform can become its drag. The configuration must outlive it.
class SingleDragProcessor : public TransformPressProcessor {
public:
    SingleDragProcessor(engine::Ref<engine::Transform> transform, const IDragConfig& config)
        : TransformPressProcessor(std::move(transform)), config(config) {}

    void Process(PressEvent& event) override;
    void Update(float unscaledTime) override;

private:
    const IDragConfig& config;
    std::unordered_set<PressPtr> activePresses;
    PressPtr dragPress;
    bool isDragging = false;
};

/// Tells each transform under a press when that press becomes a drag, and when the drag ends.
class DragDispatcher : public engine::Component, public IDragConfig {
public:
    static void Describe(engine::Type<DragDispatcher>& type);
    /// Throws when the scene has none.
    static engine::Ref<DragDispatcher> Find();

    DragDispatcher();

    float DragSlop() const override;

    void OnStart() override { processor.ListenTo(InputManager::Find()); }
    void OnFrame() override;
    void OnDestroy() override { processor.StopListening(); }

private:
    float dragSlopInches = 0.3F;
    PressProcessors processor;
};

namespace InputUtil {

enum class SwipeDirection { Left, Right, Up, Down, None };

/// `None` for a drag that was too slow or too short, or exactly diagonal.
SwipeDirection GetSwipeDirection(const DragEndedEvent& event);

}  // namespace InputUtil

}  // namespace kvr::input
