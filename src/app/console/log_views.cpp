/*
 * Turns log entries into coloured lines of text in two views that share the same line recycling.
 * LogToRichText queues entries under a mutex as they arrive and makes the lines in OnFrame, so the
 * scene is touched only from the frame loop. LogToText gets its entries from a dispatcher among
 * its parents and writes the line at once. Both put off scrolling to OnFrame, since a new line has
 * to be laid out before the bottom is known.
 */
#include "app/console/log_views.h"

#include <algorithm>

#include "core/platform/clipboard.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "core/text/to_text.h"
#include "engine/canvas/canvas.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"

namespace kvr::app {

using namespace engine;

namespace Strings = core::Strings;

namespace {

Color colorOf(LogType type) {
    if (IsFailure(type)) return {1, 0, 0, 1};
    return type == LogType::Warning ? Color{1, 0.92156863F, 0.015686275F, 1} : Color::White;
}

/// The first child is the prototype, and is never reused.
TextGraphic& nextLine(const Ref<TextGraphic>& prototype, Transform& list, int maxLines) {
    // The count includes the prototype at index 0, so with maxLines 50 reuse begins at 51 children
    // and child 1 is the oldest line. The lower bound of 1 guarantees that a second child exists
    // before it is taken, even for a limit of zero or less.
    if (list.ChildCount() > std::max(maxLines, 1)) {
        Transform& oldest = list.Child(1);
        oldest.SetAsLastSibling();
        return *oldest.GetComponent<TextGraphic>();
    }
    const auto line = Instantiate(prototype, list);
    // The prototype is inactive and its copy starts out the same, so the copy has to be switched
    // on.
    line->sceneObject().SetActive(true);
    return *line;
}

void write(TextGraphic& line, LogType type, const std::string& body) {
    line.text = core::ToText(type) + ": " + body;
    line.color = colorOf(type);
}

}  // namespace

// The registered name "template" differs from its member because the word is reserved in C++.
void LogToRichText::Describe(Type<LogToRichText>& type) {
    type.Base<Component>()
        .Field("template", &LogToRichText::template_)
        .Field("maxInstances", &LogToRichText::maxInstances)
        .Field("logLevels", &LogToRichText::logLevels)
        .Field("stackTraceLevels", &LogToRichText::stackTraceLevels)
        .Operation("SetLogLevels", &LogToRichText::SetLogLevels)
        .Operation("SetStackTraceLevels", &LogToRichText::SetStackTraceLevels)
        .Operation("CopyToClipboard", &LogToRichText::CopyToClipboard);
}

void LogToRichText::CopyToClipboard() const {
    std::string text;
    for (const auto& line : sceneObject().GetComponentsInChildren<TextGraphic>()) text += line->text + '\n';
    core::Clipboard::SetText(text);
}

void LogToRichText::OnCreate() {
    scrollRect = sceneObject().GetComponentInParent<ScrollView>();
    logging = engine::Log::Subscribe([this](const LogEntry& entry) { enqueue(entry); });
}

void LogToRichText::OnFrame() {
    while (const std::optional<LogEntry> entry = dequeue()) {
        scrollToBottom = true;
        if (std::ranges::count(logLevels, entry->type) == 0) return;
        const bool withStack = std::ranges::count(stackTraceLevels, entry->type) > 0 && !entry->stack.empty();
        write(nextLine(template_, transform(), maxInstances), entry->type,
              withStack ? entry->text + '\n' + entry->stack : entry->text);
    }
    // The request is cleared even when there is no scroll view, so it is acted on at most once.
    if (!std::exchange(scrollToBottom, false) || !scrollRect) return;
    // The layout must take in the new lines first; otherwise position 0, the bottom, would be
    // worked out from the old height.
    Canvas::UpdateAll();
    scrollRect->SetNormalizedPosition({scrollRect->NormalizedPosition().x, 0});
}

// The lock pairs with the one in dequeue, so entries may arrive from another thread. At the limit
// the oldest entry makes room for the new one.
void LogToRichText::enqueue(const LogEntry& entry) {
    const std::scoped_lock lock(mutex);
    if (pending.size() == MaxPending) pending.pop_front();
    pending.push_back(entry);
}

std::optional<LogEntry> LogToRichText::dequeue() {
    // The lock is held only while one entry is moved out, so logging is not blocked while OnFrame
    // builds the line.
    const std::scoped_lock lock(mutex);
    if (pending.empty()) return std::nullopt;
    LogEntry oldest = std::move(pending.front());
    pending.pop_front();
    return oldest;
}

void LogToText::Describe(Type<LogToText>& type) {
    type.Base<Component>()
        .Field("TextPrototype", &LogToText::TextPrototype)
        .Field("MaxInstances", &LogToText::MaxInstances)
        .Field("Bar", &LogToText::Bar)
        .Field("scrollRectTransform", &LogToText::scrollRectTransform)
        .Field("fullStackLogsAndWarnings", &LogToText::fullStackLogsAndWarnings);
}

void LogToText::OnCreate() {
    TextPrototype->sceneObject().SetActive(false);
    const auto dispatcher = sceneObject().GetComponentInParent<core::LogDispatcher>();
    // Without a dispatcher the view would have no source, so creation fails here and not at the
    // dereference below.
    if (!dispatcher) core::Finder::ThrowNotFound(typeid(core::LogDispatcher));
    dispatcher->logMessageReceived.Add(this, &LogToText::HandleLog);
}

void LogToText::OnFrame() {
    if (scrollToBottom == 0) return;
    --scrollToBottom;
    if (Bar) Bar->SetValue(0);
    if (!scrollRectTransform) return;
    RectTransform& content = TextPrototype->transform().Parent()->rectTransform();
    // The part of the content that does not fit: 900 high in a window of 300 gives an offset of
    // 600, which brings the last line into view.
    const float hidden = content.LocalRect().Size().y - scrollRectTransform->LocalRect().Size().y;
    content.SetAnchoredPosition({content.AnchoredPosition().x, hidden});
}

void LogToText::HandleLog(const LogEntry& entry) {
    scrollToBottom = 2;
    write(nextLine(TextPrototype, *TextPrototype->transform().Parent(), MaxInstances), entry.type,
          Strings::TrimEnd(bodyOf(entry)));
}

// Text and stack share one budget of MaxLogLength UTF-16 units; the line break and the marker come
// on top of it. A text of 990 units leaves room for 10, so a stack of 25 is cut to its first 10
// and marked. A text of 1001 is cut to 1000 and loses its stack altogether.
std::string LogToText::bodyOf(const LogEntry& entry) const {
    constexpr const char* cut = "... TRUNCATED";
    const int room = MaxLogLength - Strings::Utf16Length(entry.text);
    if (room < 0) return Strings::Utf16Prefix(entry.text, MaxLogLength) + cut;
    if (!IsFailure(entry.type) && !fullStackLogsAndWarnings) return entry.text;
    const bool fits = Strings::Utf16Length(entry.stack) <= room;
    // An empty stack leaves a trailing line break here, which HandleLog trims off.
    return entry.text + '\n' + (fits ? entry.stack : Strings::Utf16Prefix(entry.stack, room) + cut);
}

}  // namespace kvr::app
