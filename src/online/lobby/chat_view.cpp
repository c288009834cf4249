/*
 * Draws the chat provider's lines in a scrolling panel and sends what the player types. OnFrame
 * polls the provider and starts a redraw when its version has moved. The redraw sorts the lines,
 * fills one ChatMessageView for each, scrolls to the end if the player was there, and raises the
 * expanded or collapsed event if the newest line differs from the last viewed one. That mark is
 * set at start and on expanding the panel.
 */
#include "online/lobby/chat_view.h"

#include <algorithm>

#include "core/services/finder.h"
#include "core/time/short_date.h"
#include "engine/device/application.h"
#include "engine/scene/instantiate.h"
#include "net/account/account_provider.h"

namespace kvr::online {

using namespace engine;

// The strings are written out apart from the members, so renaming a member leaves its registered
// name as it was.
void ChatMessageView::Describe(Type<ChatMessageView>& type) {
    type.Base<Component>()
        .Field("screenNameText", &ChatMessageView::screenNameText)
        .Field("timestampText", &ChatMessageView::timestampText)
        .Field("messageText", &ChatMessageView::messageText)
        .Field("layoutElement", &ChatMessageView::layoutElement)
        .Field("embedScreenameInMessage", &ChatMessageView::embedScreenameInMessage);
}

void ChatMessageView::ConstructMessage(const ClientChatMessage& message, Color messageColor, Color userColor) {
    if (screenNameText) screenNameText->text = message.ScreenName;
    if (timestampText) {
        // A time that the calendar cannot hold shows as none, and the other lines are still drawn.
        timestampText->text = core::ToLocalShortTimeString(message.Timestamp, Application::LocaleName()).value_or("");
    }
    const std::string messageDigits = ToHexRgba(messageColor);
    // Both forms leave their last colour tag open, and the line below closes it: with the name
    // embedded, "Ann" and "hi" give a coloured "Ann:" and then a coloured "hi".
    const std::string text = embedScreenameInMessage ? "<color=#" + ToHexRgba(userColor) + ">" + message.ScreenName +
                                                           ":</color> <color=#" + messageDigits + ">" + message.Message
                                                     : "<color=#" + messageDigits + ">" + message.Message;
    messageText->text = text + "\n</color>";
    // Measured only now, because the height depends on the text just set.
    if (layoutElement) layoutElement->preferredHeight = messageText->PreferredHeight();
}

void ChatView::Describe(Type<ChatView>& type) {
    type.Base<Component>()
        .Field("messageTemplate", &ChatView::messageTemplate)
        .Field("messageParent", &ChatView::messageParent)
        .Field("scrollbar", &ChatView::scrollbar)
        .Field("input", &ChatView::input)
        .Field("sendButton", &ChatView::sendButton)
        .Field("panelAnimator", &ChatView::panelAnimator)
        .Field("messageColor", &ChatView::messageColor)
        .Field("otherUserColor", &ChatView::otherUserColor)
        .Field("thisUserColor", &ChatView::thisUserColor)
        .Field("visibleParam", &ChatView::visibleParam)
        .Field("notifyParam", &ChatView::notifyParam)
        .Field("onMessageExpanded", &ChatView::onMessageExpanded)
        .Field("onMessageCollapsed", &ChatView::onMessageCollapsed)
        .Operation("Event_SendChatMessage", &ChatView::Event_SendChatMessage)
        .Operation("Event_ToggleCollapsed", &ChatView::Event_ToggleCollapsed);
}

void ChatView::OnStart() {
    provider = core::Finder::FindOrThrow<ChatProvider>();
    // Lines that the provider already holds count as seen; the mark is -1 if it has none.
    lastViewedTimestamp = provider->MostRecentTimestamp;
}

void ChatView::OnEnable() {
    // The animator's flag decides, so that the panel and this field agree after the view is
    // enabled again.
    if (panelAnimator) collapsed = !panelAnimator->GetBool(visibleParam);
    if (scrollbar) scrollbar->SetValue(0);
    forceScrollToEnd = true;
}

void ChatView::OnFrame() {
    if (!provider) return;
    SceneObject* panel = panelAnimator ? &panelAnimator->sceneObject() : nullptr;
    if (!provider->Initialized()) {
        if (panel && panel->ActiveSelf()) panel->SetActive(false);
        return;
    }
    if (panel && !panel->ActiveSelf()) panel->SetActive(true);
    // The provider counts from 1 and drawnVersion from 0, so the first initialized frame draws
    // too. Several lines between two frames cost one redraw.
    if (const std::uint64_t version = provider->Version(); version != drawnVersion) {
        drawnVersion = version;
        StartRoutine(redraw());
    }
    if (sendButton && input) {
        const bool hasText = !input->Text().empty();
        if (sendButton->Interactable() != hasText) sendButton->SetInteractable(hasText);
    }
}

void ChatView::Event_SendChatMessage() {
    if (!input || input->Text().empty()) return;
    provider->AddChatMessage(input->Text());
    input->SetText("");
}

void ChatView::Event_ToggleCollapsed() {
    if (!panelAnimator) return;
    collapsed = !collapsed;
    panelAnimator->SetBool(visibleParam, !collapsed);
    // Collapsing leaves the viewed mark alone; expanding clears the notification and moves the
    // mark to the newest line.
    if (collapsed) return;
    panelAnimator->SetBool(notifyParam, false);
    lastViewedTimestamp = provider->MostRecentTimestamp;
    provider->StoreMostRecentTimestamp();
}

Routine ChatView::redraw() {
    changed = false;
    // Read before drawing, since new lines change what the scrollbar shows. At 0.0005 the player
    // was at the end and the panel follows; at 0.4 it stays, unless a scroll is forced. Without a
    // scrollbar it counts as at the end.
    const float scrolled = scrollbar ? scrollbar->Value() : 0;
    drawLines();
    if (lastViewedTimestamp != provider->MostRecentTimestamp) changed = true;
    if (scrolled <= SCROLL_END || forceScrollToEnd) co_yield scrollToEnd();
    if (!changed) co_return;
    // Read after the scroll step, so a panel toggled during the scroll is judged by its new state.
    if (collapsed) {
        if (panelAnimator) panelAnimator->SetBool(notifyParam, true);
        onMessageCollapsed.Raise();
    } else {
        onMessageExpanded.Raise();
    }
}

void ChatView::drawLines() {
    std::vector<ClientChatMessage> lines(provider->Messages.begin(), provider->Messages.end());
    // Sorts a copy, so the provider's own order stays. Being stable, it keeps lines of equal time
    // in the provider's order.
    std::ranges::stable_sort(lines, {}, &ClientChatMessage::Timestamp);
    // Views beyond the lines go, objects too: a channel that starts again sends its history anew, and a view left
    // standing would show its old line beside the new one.
    while (lineViews.size() > lines.size()) {
        // A slot whose view is already gone is just erased. With five views and three lines the
        // front two go, and the other three are filled afresh below.
        if (lineViews.front()) Destroy(lineViews.front()->sceneObject());
        lineViews.erase(lineViews.begin());
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const ClientChatMessage& line = lines[index];
        lineView(index)->ConstructMessage(line, messageColor, isOwnLine(line) ? thisUserColor : otherUserColor);
    }
}

// Repeats until the bar is at the end both before a pass and one frame after it, as layout may
// move it again. From 0.3, the first pass sets 0 but does not count; the second ends the loop if
// the bar has stayed there.
Routine ChatView::scrollToEnd() {
    co_yield NextFrame;
    co_yield NextFrame;
    for (bool settled = false; !settled && scrollbar;) {
        const bool before = scrollbar->Value() <= SCROLL_END;
        scrollbar->SetValue(0);
        co_yield NextFrame;
        settled = before && scrollbar->Value() <= SCROLL_END;
    }
    forceScrollToEnd = false;
}

// Reuses the view in the slot, or makes one if the slot is empty or new. Indexes must rise from 0
// without gaps, as in drawLines, so that push_back lands at the index asked for.
Ref<ChatMessageView> ChatView::lineView(std::size_t index) {
    if (index < lineViews.size() && lineViews[index]) return lineViews[index];
    const Ref<Transform> parent = messageParent ? messageParent : messageTemplate->transform().Parent();
    Ref<ChatMessageView> view = Instantiate(messageTemplate, parent);
    // The copy is switched on here, so the template itself may stay inactive.
    view->sceneObject().SetActive(true);
    if (index < lineViews.size()) {
        lineViews[index] = view;
    } else {
        lineViews.push_back(view);
    }
    return view;
}

bool ChatView::isOwnLine(const ClientChatMessage& message) {
    const auto accounts = core::Finder::TryFind<net::AccountProvider>();
    // A line without an account is never the player's own, even when nobody is signed in.
    return accounts && message.AccountID && accounts->SignedInAccountID() == message.AccountID;
}

std::string UserGeneratedStringProcessor::ProcessString(const std::string& displayName) {
    return displayName;
}

}  // namespace kvr::online
