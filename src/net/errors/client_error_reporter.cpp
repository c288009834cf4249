#include "net/errors/client_error_reporter.h"

#include <algorithm>

#include "commands/base/command_registry.h"
#include "core/errors/thread_util.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "core/text/string_util.h"
#include "engine/assets/scenes.h"
#include "engine/time/time.h"
#include "net/status/network_status_provider.h"

namespace kvr::net {

using namespace engine;

namespace {

std::string latencyLine() {
    try {
        const auto status = core::Finder::TryFind<NetworkStatusProvider>();
        return status ? core::Format("Latency Average: {0}\n", status->LatencyAverage()) : "";
    } catch (const Exception&) {
        return "Latency Average: Not connected\n";
    }
}

/// Each command's own text, one a line, in the registry's order.
std::string commandLines(const std::vector<commands::CommandPtr>& listed) {
    std::vector<std::string> texts;
    for (const commands::CommandPtr& command : listed) texts.push_back(command->ToString());
    return core::StringUtil::JoinString(texts, "\n");
}

}  // namespace

void ClientErrorReporter::RegisterErrorHandler(std::shared_ptr<IClientErrorHandler> handler) {
    if (!handler) throw ArgumentNullException("handler");
    if (std::ranges::count(errorHandlers, handler) == 0) errorHandlers.push_back(std::move(handler));
}

void ClientErrorReporter::OnStart() {
    logging =
        core::KVRApplication::logMessageReceivedThreaded([this](const LogEntry& entry) { onHandleLogCallback(entry); });
    // An exception that nobody catches then arrives as a log entry too.
    core::ThreadUtil::AddUnhandledExceptionHandling();
}

void ClientErrorReporter::OnDestroy() {
    if (std::exchange(logging, std::nullopt)) core::ThreadUtil::RemoveUnhandledExceptionHandling();
}

void ClientErrorReporter::OnFrame() {
    std::optional<std::string> context;
    while (const std::optional<ExceptionInfo> report = takeReport()) {
        if (!context) context = generateContextInfoForErrorReport();
        for (const auto& handler : std::vector(errorHandlers)) {
            handler->HandleError(report->LogString, report->StackTrace, *context);
        }
    }
    if (Time::Now() > nextRepeatPurge) purgeRepeats();
}

std::string ClientErrorReporter::generateContextInfoForErrorReport() {
    namespace CommandRegistry = commands::CommandRegistry;
    std::string text;
    try {
        text += core::Format("Active Scene: {0}\n", Scenes::ActiveName());
        text += latencyLine();
        text += core::Format("\nRunning Commands: {0}\n", commandLines(CommandRegistry::GetRunningCommands()));
        text += core::Format("\nPending Commands: {0}\n", commandLines(CommandRegistry::GetPendingCommands()));
    } catch (const Exception& error) {
        text += core::Format("Exception thrown while collecting metadata:\n{0}\n\n{1}", error.Message(),
                             error.StackTrace());
    }
    return text;
}

void ClientErrorReporter::onHandleLogCallback(const LogEntry& entry) {
    if (entry.type == LogType::Error || entry.type == LogType::Exception) queueErrorReport(entry.text, entry.stack);
}

void ClientErrorReporter::queueErrorReport(const std::string& logString, const std::string& stackTrace) {
    const std::scoped_lock lock(mutex);
    const auto repeat = std::ranges::find_if(repeatExceptions, [&](const ExceptionInfo& each) {
        return each.LogString == logString && each.StackTrace == stackTrace;
    });
    if (repeat != repeatExceptions.end()) return void(repeat->LastOccurence = Time::TickCount());
    repeatExceptions.push_back({logString, stackTrace, Time::TickCount()});
    exceptionQueue.push_back(repeatExceptions.back());
}

std::optional<ClientErrorReporter::ExceptionInfo> ClientErrorReporter::takeReport() {
    const std::scoped_lock lock(mutex);
    if (exceptionQueue.empty()) return std::nullopt;
    ExceptionInfo report = std::move(exceptionQueue.front());
    exceptionQueue.pop_front();
    return report;
}

void ClientErrorReporter::purgeRepeats() {
    const std::unique_lock lock(mutex, std::try_to_lock);
    if (!lock) return;
    nextRepeatPurge = Time::Now() + REPEAT_THRESHOLD_SECONDS;
    std::erase_if(repeatExceptions, [](const ExceptionInfo& each) {
        return Time::TicksBetween(each.LastOccurence, Time::TickCount()) > REPEAT_THRESHOLD_MILLISECONDS;
    });
}

}  // namespace kvr::net
