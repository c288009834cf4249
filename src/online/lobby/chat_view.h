#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/canvas/layout/layout_element.h"
#include "engine/controls/button.h"
#include "engine/controls/input_field.h"
#include "engine/controls/scrollbar.h"
#include "online/lobby/chat_provider.h"

namespace kvr::online {

/// One chat line on screen.
class ChatMessageView : public engine::Component {
public:
    static void Describe(engine::Type<ChatMessageView>& type);

    /// Shows the line: its author in the user colour, its text in the message colour, its time in the local zone.
    void ConstructMessage(const ClientChatMessage& message, engine::Color messageColor, engine::Color userColor);

    engine::Ref<engine::RichLabel> screenNameText;
    engine::Ref<engine::RichLabel> timestampText;
    engine::Ref<engine::RichLabel> messageText;
    engine::Ref<engine::LayoutElement> layoutElement;
    bool embedScreenameInMessage = true;
};

/// The chat panel of the scene's chat provider: its lines, a field to write one, and a notification while collapsed.
/// It remembers the newest line that the player has seen.
class ChatView : public engine::Component {
public:
    static void Describe(engine::Type<ChatView>& type);

    /// The scroll value at or below which the newest line is in view.
    static constexpr float SCROLL_END = 0.001F;

    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;

    void Event_SendChatMessage();
    void Event_ToggleCollapsed();
    /// Forgets the line views; their objects stay.
    void Reset() { lineViews.clear(); }

    engine::Ref<ChatMessageView> messageTemplate;
    /// Without one, lines go under the template's parent.
    engine::Ref<engine::Transform> messageParent;
    engine::Ref<engine::Scrollbar> scrollbar;
    engine::Ref<engine::InputFieldBase> input;
    engine::Ref<engine::Button> sendButton;
    engine::Ref<engine::Animator> panelAnimator;
    engine::Color messageColor = engine::Color::Black;
    engine::Color otherUserColor = engine::Color::Gray;
    engine::Color thisUserColor = engine::Color::White;
    std::string visibleParam = "Visible";
    std::string notifyParam = "Notify";
    /// A line arrived while the panel was open, or collapsed.
    engine::Event<> onMessageExpanded;
    engine::Event<> onMessageCollapsed;

private:
    engine::Routine redraw();
    engine::Routine scrollToEnd();
    void drawLines();
    engine::Ref<ChatMessageView> lineView(std::size_t index);
    bool isOwnLine(const ClientChatMessage& message);

    engine::Ref<ChatProvider> provider;
    std::uint64_t drawnVersion = 0;
    std::int64_t lastViewedTimestamp = -1;
    std::vector<engine::Ref<ChatMessageView>> lineViews;
    bool collapsed = false;
    bool forceScrollToEnd = false;
    bool changed = false;
};

/// The hook through which names that players wrote are shown.
namespace UserGeneratedStringProcessor {

std::string ProcessString(const std::string& displayName);

}  // namespace UserGeneratedStringProcessor
}  // namespace kvr::online
