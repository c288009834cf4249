/*
 * Steps the inner `LoadAsyncData` itself and passes on whatever it yields, so the wait keeps its
 * rhythm. The time is looked at only between those steps.
 */
#include "app/services/load_async_data_with_logging.h"

#include "core/logging/debug.h"
#include "core/text/strings.h"
#include "engine/time/time.h"
#include "engine/types/type.h"

namespace kvr::app {

using namespace engine;

Routine LoadAsyncDataWithLogging::execute() {
    float lastLog = Time::Now();
    while (advance(load)) {
        // `lastLog` begins at the start time, so a load shorter than one interval logs nothing.
        if (logInterval > 0 && Time::Now() - lastLog >= logInterval) {
            lastLog = Time::Now();
            logPending();
        }
        co_yield load->Current();
    }
}

void LoadAsyncDataWithLogging::logPending() const {
    std::vector<std::string> names;
    for (const auto& source : load->PendingData()) {
        // `typeid` on the dereferenced object names the concrete source, not the interface.
        const data::IAsyncData& pending = *source;
        names.push_back(TypeOf(typeid(pending)).name);
    }
    core::Debug::LogDebug("Still waiting for " + core::Strings::Join(names, ", "));
}

}  // namespace kvr::app
