#pragma once

#include "input/filters/event_conditions.h"
#include "input/presses/input_manager.h"

namespace kvr::input {

class PressFilter : public Condition<PressPtr> {};

/// Tells the mouse from a finger by whether there is a cursor; it does not look at the press.
class FilterPressByTouch : public PressFilter {
public:
    enum class PressType { Touch, Click };
    BOOST_DESCRIBE_NESTED_ENUM(PressType, Touch, Click)

    static void Describe(engine::Type<FilterPressByTouch>& type);

    bool Matches(const PressPtr& press) override;

    PressType RespondsTo = PressType::Touch;
};

/// Matches a press that ended on its object or below it or, while held, one that started there.
class FilterPressWithinHierarchy : public PressFilter {
public:
    bool Matches(const PressPtr& press) override;
};

/// A set of bits.
enum class MouseButtonFlags { Left = 1, Right = 2, Middle = 4 };
BOOST_DESCRIBE_ENUM(MouseButtonFlags, Left, Right, Middle)

/// Never matches a finger.
class MouseButtonFilter : public PressFilter {
public:
    static void Describe(engine::Type<MouseButtonFilter>& type);

    bool Matches(const PressPtr& press) override;

private:
    MouseButtonFlags mouseFlags{};
};

/// Checks each start and end of a press against its filters. It disables itself in a scene without an input manager.
class FilteredPressEventActions : public EventConditions<PressPtr, PressFilter> {
public:
    static void Describe(engine::Type<FilteredPressEventActions>& type);

    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckPress(PressEvent& event);

    bool handlePressEnd = true;
    bool handlePressStart = true;
    engine::Ref<InputManager> inputManager;
};

}  // namespace kvr::input
