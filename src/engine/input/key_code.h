#pragma once

#include <boost/describe/enum.hpp>

namespace kvr::engine {

// clang-format off
/// A key of the keyboard. Scene data may hold the numbers; a printable key has its lower-case ASCII code.
enum class KeyCode {
    None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Digit0 = '0', Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    BackQuote = '`', A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127, KeypadEnter = 271,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
};
// clang-format on

// Describing is limited to 52 names, so letters and digits are given by number in scene data.
BOOST_DESCRIBE_ENUM(KeyCode, None, Backspace, Tab, Return, Escape, Space, BackQuote, Delete, KeypadEnter, UpArrow,
                    DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown, F1, F2, F3, F4, F5, F6, F7,
                    F8, F9, F10, F11, F12, RightShift, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt)

}  // namespace kvr::engine
