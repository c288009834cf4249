/*
 * Decides what follows from a SQLite result: ordinary failures are logged, corruption deletes the
 * database and asks the app to quit, and `ErrorInfoOf` maps results to the app's own error
 * numbers.
 */
#include "content/database/error_handler.h"

#include <fmt/core.h>

#include "commands/application/exit_application_control.h"
#include "content/database/core_db.h"
#include "engine/base/log.h"

namespace kvr::content {

using SQLite3::Result;

bool DefaultErrorHandler::HandleError(Result result, const std::string& prefix) {
    if (result == Result::Corrupt) HandleCorrupt();
    // Corruption counts as handled; false means that the error was only logged.
    if (result == Result::Corrupt || IsSuccess(result)) return true;
    engine::Log::Error(fmt::format("{} - Unhandled SQLite3 error {} ({})", prefix, static_cast<int>(result),
                                   db->GetLastErrorMessage()));
    return false;
}

void DefaultErrorHandler::HandleCorrupt() {
    engine::Log::Error(fmt::format("DB {} corrupt, forcing restart", db->ClassName()));
    // With the file gone, the next start builds a new one.
    db->CloseAndDelete();
    commands::ExitApplicationControl::GlobalForceQuit();
}

core::ErrorInfo ErrorInfoOf(Result result) {
    using enum Result;
    if (result == OK || result == Done) return {};
    constexpr Result withOwnCode[] = {Internal, Locked, NoMem, ReadOnly, Interrupt, IOError, Corrupt, TooBig};
    const bool hasOwnCode = std::ranges::find(withOwnCode, result) != std::end(withOwnCode);
    // `Locked`, 6 in SQLite, gives 2700006; a result outside the list, such as busy, shares
    // 2700001 with `Error`.
    return core::ErrorInfo(2'700'000 + static_cast<int>(hasOwnCode ? result : Error));
}

}  // namespace kvr::content
