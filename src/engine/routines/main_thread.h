#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/routines/sequence.h"

namespace kvr::engine {

/// Hands work to the main thread, which runs it in order as the next frame begins. Any thread.
/// An exception from the work is logged; work still waiting when the engine ends is dropped.
void Post(std::function<void()> work);

/// Like `Post`, but once that much real time has passed. It belongs to no component and outlasts scene changes.
void PostAfter(float realSeconds, std::function<void()> work);

/// A delayed piece of work that can still be called off.
class Delay {
public:
    virtual ~Delay() = default;
    /// Drops the work at once, with all it holds; false when it has run, has been dropped already, or was dropped
    /// with the engine. Any thread.
    virtual bool Cancel() = 0;
    /// True until it runs or is dropped.
    virtual bool IsPending() const = 0;
};

using DelayPtr = std::shared_ptr<Delay>;

/// `PostAfter` with a handle to call it off.
DelayPtr PostAfterCancellable(float realSeconds, std::function<void()> work);

/// Like `Post`, but once the operation is done.
void PostWhenDone(AsyncOperationPtr operation, std::function<void()> work);

bool IsMainThread();

/// Begins the main thread's next frame at once when it sleeps between frames, for what another thread hands over
/// other than by `Post`, such as a message left in a queue that a frame reads. Any thread; on the main thread itself
/// it does nothing, since that thread is awake.
void WakeMainThread();

/// Called by the engine.
namespace MainThread {
void Claim();
void RunPosted();
void DropPosted();
/// Real seconds from now until the first posted work falls due, 0 for work that waits for no clock; none while there
/// is no work but that which waits for an operation.
std::optional<float> SecondsUntilDue();
/// Called on the posting thread each time another thread posts work, so that a main thread that sleeps between
/// frames can wake for it; none when empty. The call must be quick and must not post.
void SetWaker(std::function<void()> waker);
}  // namespace MainThread

}  // namespace kvr::engine
