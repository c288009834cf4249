#pragma once

#include "input/presses/press_processors.h"

namespace kvr::input {

/// A press started on the transform.
class DownEvent final : public TransformPressEvent {
public:
    using TransformPressEvent::TransformPressEvent;
};

/// A press that started on the transform ended. Its listeners also hear clicks.
class UpEvent : public TransformPressEvent {
public:
    static void Describe(engine::Type<UpEvent>& type) { type.Base<TransformPressEvent>(); }

    using TransformPressEvent::TransformPressEvent;
};

class ClickedEvent final : public UpEvent {
public:
    ClickedEvent(PressPtr press, engine::Ref<engine::Transform> transform, int consecutive)
        : UpEvent(std::move(press), std::move(transform)), Consecutive(consecutive) {}

    /// 1 for a single click, 2 for the second of a run, and so on.
    int Consecutive;
};

class LongPressEvent : public TransformPressEvent {
public:
    static void Describe(engine::Type<LongPressEvent>& type) { type.Base<TransformPressEvent>(); }

    using TransformPressEvent::TransformPressEvent;
};

class LongPressStartedEvent final : public LongPressEvent {
public:
    using LongPressEvent::LongPressEvent;
};

/// By the release, or by moving too far.
class LongPressEndedEvent final : public LongPressEvent {
public:
    using LongPressEvent::LongPressEvent;
};

}  // namespace kvr::input
