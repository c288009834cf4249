#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "core/logging/log_dispatcher.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/scroll_view.h"
#include "engine/controls/scrollbar.h"

namespace kvr::app {

/// Lists the log as its own children, in a scroll view. When it is full, the oldest line becomes the newest.
class LogToRichText final : public engine::Component {
public:
    /// How many entries wait while the view is closed; older ones are dropped.
    static constexpr std::size_t MaxPending = 1000;

    static void Describe(engine::Type<LogToRichText>& type);

    void SetLogLevels(std::vector<engine::LogType> levels) { logLevels = std::move(levels); }
    void SetStackTraceLevels(std::vector<engine::LogType> levels) { stackTraceLevels = std::move(levels); }
    void CopyToClipboard() const;

    void OnCreate() override;
    void OnEnable() override { scrollToBottom = true; }
    void OnFrame() override;
    void OnDestroy() override { logging.Reset(); }

private:
    using enum engine::LogType;

    void enqueue(const engine::LogEntry& entry);
    std::optional<engine::LogEntry> dequeue();

    /// The prototype of a line: the first child, inactive.
    engine::Ref<engine::TextGraphic> template_;
    int maxInstances = 50;
    std::vector<engine::LogType> logLevels{Error, Assert, Warning, Log, Exception};
    std::vector<engine::LogType> stackTraceLevels{Error, Assert, Warning, Exception};

    engine::Ref<engine::ScrollView> scrollRect;
    bool scrollToBottom = false;
    std::mutex mutex;
    std::deque<engine::LogEntry> pending;
    engine::Subscription logging;
};

/// Lists what the `LogDispatcher` above it receives, beside its prototype, and cuts long entries short.
class LogToText final : public engine::Component {
public:
    static constexpr int MaxLogLength = 1000;

    static void Describe(engine::Type<LogToText>& type);

    void OnCreate() override;
    void OnFrame() override;

private:
    void HandleLog(const engine::LogEntry& entry);
    std::string bodyOf(const engine::LogEntry& entry) const;

    engine::Ref<engine::TextGraphic> TextPrototype;
    int MaxInstances = 20;
    /// Both optional.
    engine::Ref<engine::Scrollbar> Bar;
    engine::Ref<engine::RectTransform> scrollRectTransform;
    /// Otherwise only errors show their stack.
    bool fullStackLogsAndWarnings = true;

    /// The frames in which to scroll; the layout takes one to catch up.
    int scrollToBottom = 0;
};

/// An error, a failed assertion or an exception.
constexpr bool IsFailure(engine::LogType type) {
    return type != engine::LogType::Log && type != engine::LogType::Warning;
}

}  // namespace kvr::app
