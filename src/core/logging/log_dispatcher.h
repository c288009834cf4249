#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/component.h"

namespace kvr::core {

/// Receives every log entry from the `LogDispatcher` on its own object.
class LogProcessor : public engine::Component {
public:
    virtual void ProcessLog(const engine::LogEntry& entry) = 0;
};

/// Brings the log entries of all threads to the main thread, in order, once a frame.
/// An exception from a receiver leaves the later entries for the next frame.
class LogDispatcher : public engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { logging.Reset(); }

    /// Raised after the processors have had the entry.
    engine::Event<const engine::LogEntry&> logMessageReceived;

private:
    void handleLog(const engine::LogEntry& entry);
    void takePending();

    std::vector<engine::Ref<LogProcessor>> processors;
    std::deque<engine::LogEntry> due;

    std::mutex mutex;
    std::vector<engine::LogEntry> pending;
    engine::Subscription logging;
};

}  // namespace kvr::core
