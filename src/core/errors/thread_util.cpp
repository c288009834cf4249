/*
 * Swaps in a terminate handler for the whole process while at least one user asks for it. A count
 * under a mutex pairs the calls, so the last removal puts the earlier handler back.
 */
#include "core/errors/thread_util.h"

#include <cstdlib>
#include <exception>
#include <mutex>

#include "engine/base/global.h"
#include "engine/base/log.h"

namespace kvr::core::ThreadUtil {
namespace {

struct Handling {
    ~Handling() {
        if (users > 0) std::set_terminate(previous);
    }

    std::mutex mutex;
    int users = 0;
    std::terminate_handler previous = nullptr;
};

[[noreturn]] void logAndAbort() {
    // Termination also comes without an exception, as when a joinable thread is destroyed.
    if (std::current_exception()) engine::Log::CurrentException();
    std::abort();
}

}  // namespace

void AddUnhandledExceptionHandling() {
    Handling& handling = engine::Global<Handling>::Get();
    const std::scoped_lock lock(handling.mutex);
    // Only the first user swaps; a second swap would save `logAndAbort` itself as the earlier
    // handler.
    if (handling.users++ == 0) handling.previous = std::set_terminate(logAndAbort);
}

void RemoveUnhandledExceptionHandling() {
    Handling* handling = engine::Global<Handling>::TryGet();
    if (!handling) return;
    const std::scoped_lock lock(handling->mutex);
    if (handling->users > 0 && --handling->users == 0) std::set_terminate(handling->previous);
}

}  // namespace kvr::core::ThreadUtil
