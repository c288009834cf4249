#pragma once

#include "core/events/kvr_event.h"

namespace kvr::core {

/// An event of a transform that goes on to each parent in turn, until a listener stops it.
/// Its source is the transform that it has reached.
class BubbleEvent : public KVREvent {
public:
    static void Describe(engine::Type<BubbleEvent>& type);

    /// May be set again. Throws `ArgumentException` for anything but a transform or none.
    void SetSource(EventSource value) override;
    void StopBubbling() { IsBubbling = false; }

    bool IsBubbling = true;

protected:
    BubbleEvent() = default;
};

}  // namespace kvr::core
