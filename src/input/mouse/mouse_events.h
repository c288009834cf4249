#pragma once

#include "core/events/bubble_event.h"
#include "core/events/kvr_event.h"
#include "core/platform/mouse_button.h"
#include "engine/scene/transform.h"

namespace kvr::input {

class IMouseEvent {
public:
    virtual ~IMouseEvent() = default;

    /// Where the event began to bubble.
    virtual engine::Ref<engine::Transform> OriginalSource() const = 0;
};

/// Bubbles up from the transform on which the button went down.
class MouseButtonEvent : public core::BubbleEvent, public IMouseEvent {
public:
    static void Describe(engine::Type<MouseButtonEvent>& type) { type.Base<core::BubbleEvent>(); }

    MouseButtonEvent(engine::Ref<engine::Transform> originalSource, core::MouseButton button)
        : Button(button), originalSource(std::move(originalSource)) {}

    engine::Ref<engine::Transform> OriginalSource() const override { return originalSource; }

    core::MouseButton Button;

private:
    engine::Ref<engine::Transform> originalSource;
};

class MouseDownEvent final : public MouseButtonEvent {
public:
    using MouseButtonEvent::MouseButtonEvent;
};

class MouseUpEvent : public MouseButtonEvent {
public:
    static void Describe(engine::Type<MouseUpEvent>& type) { type.Base<MouseButtonEvent>(); }

    using MouseButtonEvent::MouseButtonEvent;
};

class MouseClickEvent : public MouseUpEvent {
public:
    static void Describe(engine::Type<MouseClickEvent>& type) { type.Base<MouseUpEvent>(); }

    using MouseUpEvent::MouseUpEvent;
};

class DoubleClickEvent final : public MouseClickEvent {
public:
    using MouseClickEvent::MouseClickEvent;
};

/// Raised on a transform that the mouse comes over or leaves, or whose child beneath the mouse changes; it does not
/// bubble. The original source is what the mouse is over now, if anything.
class MouseWithinChanged : public core::KVREvent, public IMouseEvent {
public:
    static void Describe(engine::Type<MouseWithinChanged>& type) { type.Base<core::KVREvent>(); }

    explicit MouseWithinChanged(engine::Ref<engine::Transform> originalSource)
        : originalSource(std::move(originalSource)) {}

    engine::Ref<engine::Transform> OriginalSource() const override { return originalSource; }

private:
    engine::Ref<engine::Transform> originalSource;
};

class MouseEnteredEvent final : public MouseWithinChanged {
public:
    using MouseWithinChanged::MouseWithinChanged;
};

class MouseExitedEvent final : public MouseWithinChanged {
public:
    using MouseWithinChanged::MouseWithinChanged;
};

class MouseChildChanged final : public MouseWithinChanged {
public:
    using MouseWithinChanged::MouseWithinChanged;
};

}  // namespace kvr::input
