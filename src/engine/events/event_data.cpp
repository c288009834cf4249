/*
 * Turns a two-axis move into one of four directions or none, and a direction back into a vector.
 */
#include "engine/events/event_data.h"

namespace kvr::engine {

MoveDirection DirectionOf(Vector2 move) {
    if (Approximately(move.x, 0.0F) && Approximately(move.y, 0.0F)) return MoveDirection::None;
    if (std::abs(move.x) > std::abs(move.y)) return move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    // (0.3, -0.8) gives Down.
    return move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

Vector2 VectorOfDirection(MoveDirection direction) {
    using enum MoveDirection;
    // Each comparison counts as 0 or 1: Left gives (-1, 0), and None gives (0, 0).
    return {(direction == Right) - (direction == Left), (direction == Up) - (direction == Down)};
}

}  // namespace kvr::engine
