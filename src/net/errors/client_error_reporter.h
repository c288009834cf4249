#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "engine/base/log.h"
#include "engine/scene/component.h"

namespace kvr::net {

class IClientErrorHandler {
public:
    virtual ~IClientErrorHandler() = default;
    virtual void HandleError(const std::string& errorMessage, const std::string& stackTrace,
                             const std::string& additionalInfo) = 0;
};

/// Collects the errors and exceptions that any thread logs, and once a frame hands the new ones to its handlers with
/// a report of the app's state. An entry counts as new again once it has been quiet for the repeat threshold.
class ClientErrorReporter final : public engine::Component {
public:
    static constexpr int REPEAT_THRESHOLD_MILLISECONDS = 5000;
    static constexpr float REPEAT_THRESHOLD_SECONDS = 5;

    /// Registering a handler again does nothing.
    void RegisterErrorHandler(std::shared_ptr<IClientErrorHandler> handler);
    void RemoveErrorHandler(const std::shared_ptr<IClientErrorHandler>& handler) { std::erase(errorHandlers, handler); }

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    struct ExceptionInfo {
        std::string LogString;
        std::string StackTrace;
        std::int32_t LastOccurence = 0;
    };

    static std::string generateContextInfoForErrorReport();
    void onHandleLogCallback(const engine::LogEntry& entry);
    void queueErrorReport(const std::string& logString, const std::string& stackTrace);
    std::optional<ExceptionInfo> takeReport();
    void purgeRepeats();

    std::vector<std::shared_ptr<IClientErrorHandler>> errorHandlers;
    float nextRepeatPurge = 0;

    std::mutex mutex;
    std::deque<ExceptionInfo> exceptionQueue;
    std::vector<ExceptionInfo> repeatExceptions;
    /// Last, so that the calls from other threads have ended before what they touch goes.
    std::optional<engine::Subscription> logging;
};

}  // namespace kvr::net
