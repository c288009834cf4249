#pragma once

#include <deque>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace kvr::app {

class CopyToClipboard final : public engine::Component {
public:
    static void Describe(engine::Type<CopyToClipboard>& type);

    void Copy(const std::string& text);
};

/// Keeps the latest entries of the `LogDispatcher` above it, to be copied into a bug report.
class CopyLogsToClipboard final : public engine::Component {
public:
    static void Describe(engine::Type<CopyLogsToClipboard>& type);

    void Copy() const;
    void Clear() { logs.clear(); }

    void OnCreate() override;

private:
    void HandleLog(const engine::LogEntry& entry);

    int historyCount = 10;
    bool errorsOnly = true;
    std::deque<std::string> logs;
};

/// What a cheat that clears the console has to empty.
class ClearConsole final : public engine::Component {
public:
    static void Describe(engine::Type<ClearConsole>& type);

    engine::Ref<engine::Transform> ConsoleLogHistory;
    engine::Ref<CopyLogsToClipboard> CopyLog;
};

}  // namespace kvr::app
