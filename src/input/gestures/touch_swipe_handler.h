#pragma once

#include <optional>

#include "engine/maths/vector.h"
#include "engine/scene/component.h"

namespace kvr::input {

/// Marks a piece of user interface over which a swipe may start.
class TouchSwipeRaycastTarget : public engine::Component {};

/// Recognises a vertical swipe, however slow, that starts clear of the user interface.
class TouchSwipeHandler : public engine::Component {
public:
    enum class SwipeDirection { None, Up, Down };
    BOOST_DESCRIBE_NESTED_ENUM(SwipeDirection, None, Up, Down)
    using EventSwipeDirection = engine::Event<SwipeDirection>;

    static void Describe(engine::Type<TouchSwipeHandler>& type);

    void OnFrame() override;

    EventSwipeDirection onSwipe;

private:
    void followTouches();
    void followMouse();
    void checkSwipe(engine::Vector2 end);

    /// A share of the screen's height.
    float minSwipeDistance = 0.2F;
    std::optional<engine::Vector2> startPosition;
    int id = 0;
};

}  // namespace kvr::input
