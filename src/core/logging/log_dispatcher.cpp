#include "core/logging/log_dispatcher.h"

#include <algorithm>
#include <iterator>

namespace kvr::core {

using namespace engine;

void LogDispatcher::OnCreate() {
    processors = sceneObject().GetComponents<LogProcessor>();
    logging = Log::Subscribe([this](const LogEntry& entry) { handleLog(entry); });
}

void LogDispatcher::OnFrame() {
    // What the receivers log waits for the next frame, or one that logs for every entry would never let this one end.
    takePending();
    while (!due.empty()) {
        const LogEntry entry = std::move(due.front());
        due.pop_front();
        for (const Ref<LogProcessor>& processor : processors) {
            if (processor) processor->ProcessLog(entry);
        }
        logMessageReceived.Raise(entry);
    }
}

void LogDispatcher::handleLog(const LogEntry& entry) {
    const std::scoped_lock lock(mutex);
    pending.push_back(entry);
}

void LogDispatcher::takePending() {
    const std::scoped_lock lock(mutex);
    std::ranges::move(pending, std::back_inserter(due));
    pending.clear();
}

}  // namespace kvr::core
