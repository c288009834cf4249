/*
 * Collects log entries as they arrive and puts them on the clipboard on request.
 * `CopyLogsToClipboard` subscribes to a dispatcher at creation, `HandleLog` filters and stores,
 * and `Copy` joins what is held at that moment.
 */
#include "app/console/copy_logs_to_clipboard.h"

#include "app/console/log_views.h"
#include "core/platform/clipboard.h"
#include "core/services/finder.h"

namespace kvr::app {

using namespace engine;

void CopyToClipboard::Describe(Type<CopyToClipboard>& type) {
    type.Base<Component>().Operation("Copy", &CopyToClipboard::Copy);
}

void CopyToClipboard::Copy(const std::string& text) {
    core::Clipboard::SetText(text);
}

void CopyLogsToClipboard::Describe(Type<CopyLogsToClipboard>& type) {
    type.Base<Component>()
        .Field("historyCount", &CopyLogsToClipboard::historyCount)
        .Field("errorsOnly", &CopyLogsToClipboard::errorsOnly)
        .Operation("Copy", &CopyLogsToClipboard::Copy)
        .Operation("Clear", &CopyLogsToClipboard::Clear);
}

void CopyLogsToClipboard::Copy() const {
    std::string text;
    // Each entry ends in a line break, the last one included; an empty history copies empty text.
    for (const std::string& entry : logs) text += entry + '\n';
    core::Clipboard::SetText(text);
}

void CopyLogsToClipboard::OnCreate() {
    const auto dispatcher = sceneObject().GetComponentInParent<core::LogDispatcher>();
    // Creation fails without a dispatcher, rather than leaving a history that stays empty.
    if (!dispatcher) core::Finder::ThrowNotFound(typeid(core::LogDispatcher));
    dispatcher->logMessageReceived.Add(this, &CopyLogsToClipboard::HandleLog);
}

void CopyLogsToClipboard::HandleLog(const LogEntry& entry) {
    // Filtered on arrival, so a later change of `errorsOnly` leaves stored entries alone.
    if (errorsOnly && !IsFailure(entry.type)) return;
    while (!logs.empty() && std::ssize(logs) >= historyCount) logs.pop_front();
    // Room was made first: at a limit of 3, a fourth entry pushes out the oldest. A limit of 0
    // still keeps the newest.
    logs.push_back(entry.stack.empty() ? entry.text : entry.text + '\n' + entry.stack);
}

void ClearConsole::Describe(Type<ClearConsole>& type) {
    type.Base<Component>()
        .Field("consoleLogHistory", &ClearConsole::ConsoleLogHistory)
        .Field("copyLog", &ClearConsole::CopyLog);
}

}  // namespace kvr::app
