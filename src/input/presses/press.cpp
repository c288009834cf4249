/*
 * Holds the life of one press: its first sample, its latest one and, once it is over, its last.
 * Reading the end of a held press first brings sampling up to date, whereas the writers check the
 * stored end directly and so never start sampling.
 */
#include "input/presses/press.h"

#include <limits>

namespace kvr::input {

using namespace engine;

Press::Press(const InputSample& down, UpdatePresses updatePresses)
    : updatePresses(std::move(updatePresses)), down(down), current(down) {}

const std::optional<InputSample>& Press::Up() const {
    if (!up && updatePresses) updatePresses();
    return up;
}

void Press::SetCurrent(const InputSample& sample) {
    throwIfOver();
    current = sample;
}

void Press::SetUp(const InputSample& sample) {
    throwIfOver();
    up = sample;
}

bool Press::ComesBefore(const Press& other) const {
    const auto times = [](const Press& press) {
        const float end = press.Up() ? press.Up()->UnscaledTime : std::numeric_limits<float>::infinity();
        // Pairs compare by start, then by end: (1.0, 1.2) comes before (1.0, infinity), which is a
        // press still held.
        return std::pair(press.Down().UnscaledTime, end);
    };
    return times(*this) < times(other);
}

void Press::throwIfOver() const {
    if (up) throw InvalidOperationException("Press is over.");
}

void PressEvent::Describe(Type<PressEvent>& type) {
    type.Base<core::KVREvent>();
}

PressEvent::PressEvent(PressPtr press) : Press(std::move(press)) {
    // Tests the member, as the parameter has been moved from.
    if (!Press) throw ArgumentNullException("press");
}

}  // namespace kvr::input
