#pragma once

namespace kvr::core::ThreadUtil {

/// From now on, an exception that nobody catches, on any thread, is written to the log before the process ends.
/// Each call is undone by one call of `RemoveUnhandledExceptionHandling`. Any thread.
void AddUnhandledExceptionHandling();
void RemoveUnhandledExceptionHandling();

}  // namespace kvr::core::ThreadUtil
