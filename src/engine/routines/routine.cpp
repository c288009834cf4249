/*
 * Owns a coroutine frame and steps it for whoever calls `MoveNext`. A null `frame` means ended,
 * abandoned or moved from. The frame is destroyed as soon as it ends, not with the `Routine`, so
 * the locals and parameters of the coroutine go early.
 */
#include "engine/routines/routine.h"

#include <boost/algorithm/string/replace.hpp>
#include <utility>

#include "engine/base/exceptions.h"

namespace kvr::engine {

Routine::Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, nullptr)) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    // The old frame ends up in `replaced` and is destroyed on return, when this object already
    // holds the new one. Assigning a routine to itself keeps its frame.
    const Routine replaced(std::exchange(frame, std::exchange(other.frame, nullptr)));
    abandoned = false;
    return *this;
}

Routine::~Routine() {
    if (frame) frame.destroy();
}

bool Routine::MoveNext() {
    if (!frame) return false;
    if (stepping) throw InvalidOperationException("A routine cannot be stepped from inside its own step.");
    stepping = true;
    frame.resume();
    stepping = false;
    if (!frame.done() && !abandoned) return true;

    // The error lives in the promise, inside the frame, so it is copied out before the frame is
    // destroyed.
    const std::exception_ptr error = frame.promise().error;
    std::exchange(frame, nullptr).destroy();
    if (error) std::rethrow_exception(error);
    return false;
}

Yield Routine::Current() const {
    return frame ? frame.promise().current : Yield();
}

const Yield& Routine::Yielded() const {
    static const Yield none;
    return frame ? frame.promise().current : none;
}

void Routine::Abandon() {
    abandoned = true;
    // A coroutine that is running must not be destroyed; `MoveNext` does it once the step has
    // suspended.
    if (frame && !stepping) std::exchange(frame, nullptr).destroy();
}

std::string Routine::ToString() const {
    std::string name = frame ? frame.promise().function : "";
    // This goes first because the marker itself holds a parenthesis and a space. "Routine
    // game::(anonymous namespace)::blink(int)" becomes "Routine game::blink(int)", then "Routine
    // game::blink", then "game::blink".
    boost::replace_all(name, "(anonymous namespace)::", "");
    name = name.substr(0, name.find('('));
    return name.substr(name.rfind(' ') + 1);
}

Routine WaitUntil(std::function<bool()> condition) {
    while (!condition()) co_yield NextFrame;
}

}  // namespace kvr::engine
