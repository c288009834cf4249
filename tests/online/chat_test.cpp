/*
 * Follows lobby chat lines from their arrival at the provider to the text drawn by the view, and
 * checks which lines count as new. The provider holds the messages and the newest timestamp, the
 * view draws them and signals its collapsed or expanded listeners, and a stored preference carries
 * the last time seen from one pair of objects to the next. The tests hand lines straight to the
 * provider, with no lobby connected, and then step some frames, because the view catches up as
 * frames run.
 */
#include "app/preferences/prefs.h"
#include "engine/time/time.h"
#include "net/account/account_provider.h"
#include "online/lobby/chat_messages.h"
#include "online/lobby/chat_provider.h"
#include "online/lobby/chat_view.h"
#include "support/logged.h"
#include "support/online/online_test.h"

namespace kvr::online {

namespace {

using namespace kvr::testing;
using engine::Color;
using ::testing::ElementsAre;

// The fixture signs in with this id, so Ada is the player and Ben is somebody else in the channel.
const core::AccountID Ada(std::string_view("00000000-0000-0000-0000-000000000001"));
const core::AccountID Ben(std::string_view("00000000-0000-0000-0000-000000000002"));

ChatMessage Line(std::int64_t timestamp, const core::AccountID& author, std::string text) {
    return {.timestamp = timestamp,
            .accountID = author,
            .screenName = author == Ada ? "Ada" : "Ben",
            .message = std::move(text)};
}

class Chat : public OnlineTest {
protected:
    Chat() {
        LaunchOnline("", {});
        net::AccountProvider::Find()->Initialize({.Username = "ada", .AccountID = Ada});
    }

    // Attaches the listener before Init, so that no signal is lost once the channel is there. It
    // can run again within a test after the old chat and view are destroyed, and then reads the
    // stored time afresh.
    void Show() {
        chat = Add<LobbyChatProvider>();
        view = BuildChatView();
        view->onMessageCollapsed.Add(chat.Get(), std::function<void()>([this] { ++notified; }));
        chat->Init(nullptr);
        Step(5);
    }

    /// The texts of the line views, in order.
    std::vector<std::string> Drawn() const {
        // The search includes inactive objects and the check then drops line views that are
        // themselves switched off. A line that is on but stands under a hidden parent still
        // counts.
        std::vector<std::string> texts;
        for (const auto& line :
             view->sceneObject().GetComponentsInChildren<ChatMessageView>(engine::Inactive::Include)) {
            if (line->sceneObject().ActiveSelf()) texts.push_back(line->messageText->text);
        }
        return texts;
    }

    engine::Ref<LobbyChatProvider> chat;
    engine::Ref<ChatView> view;
    int notified = 0;
};

// The name and its colon take the author's colour, the message opaque black, and the break stands
// inside the message's colour.
std::string LineText(Color author, const std::string& name, const std::string& text) {
    return "<color=#" + engine::ToHexRgba(author) + ">" + name + ":</color> <color=#000000FF>" + text + "\n</color>";
}

TEST_F(Chat, DrawsLinesByTimeInTheirAuthorsColoursOnceTheChannelAnnouncesThem) {
    app::Prefs::Get().RememberedScreenname.Set("Ada");
    Show();
    // Without a connected lobby this line is not added locally either, so it does not turn up
    // among the drawn ones.
    chat->AddChatMessage("unsent");
    // Fed out of order: 10 has to move ahead of both lines of 20, and those two keep their order
    // of arrival. The last time, in milliseconds since 1970, is the first moment of the year
    // 10000; the line is still drawn, but its time text stays empty.
    for (const ChatMessage& line : {Line(20, Ada, "second"), Line(10, Ben, "first"), Line(20, Ben, "third"),
                                    Line(253'402'300'800'000, Ben, "beyond the calendar")}) {
        chat->HandleChatMessage(line);
    }
    Step(8);
    EXPECT_THAT(Drawn(), ElementsAre(LineText(Color::Gray, "Ben", "first"), LineText(Color::White, "Ada", "second"),
                                     LineText(Color::Gray, "Ben", "third"),
                                     LineText(Color::Gray, "Ben", "beyond the calendar")));
    const auto lines = view->sceneObject().GetComponentsInChildren<ChatMessageView>(engine::Inactive::Include);
    EXPECT_EQ(lines.back()->timestampText->text, "");
    // The break that ends each line opens no empty line below it, so the lines stand single-spaced.
    engine::RichLabel& text = *lines.back()->messageText;
    // Borrows the label to measure one line without a break and then puts its text back, so the
    // expected height comes from the label's own font settings instead of a fixed number.
    const std::string drawn = std::exchange(text.text, "first");
    const float oneLine = text.PreferredHeight();
    text.text = drawn;
    for (const auto& line : lines) {
        if (line->sceneObject().ActiveSelf()) EXPECT_FLOAT_EQ(line->layoutElement->preferredHeight, oneLine);
    }
}

TEST_F(Chat, NotifiesACollapsedPanelOfNewerLinesAndRemembersWhatWasSeen) {
    Show();
    chat->HandleChatMessage(Line(1'700'000'000'000, Ben, "hello"));
    Step(8);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(view->panelAnimator->GetBool("Notify"));

    // Opening the panel marks the lines as seen: it clears the flag and stores the newest
    // timestamp as text.
    view->Event_ToggleCollapsed();
    EXPECT_FALSE(view->panelAnimator->GetBool("Notify"));
    EXPECT_EQ(app::Prefs::Get().RecentLobbyChatTimestamp.Get(), "1700000000000");

    // As after a restart: the lines up to the stored time are known.
    engine::Destroy(chat->sceneObject());
    engine::Destroy(view->sceneObject());
    // Lets the destruction take effect before Show builds the next pair, which shares nothing with
    // the old one but the stored preference.
    Step();
    notified = 0;
    Show();
    EXPECT_EQ(chat->MostRecentTimestamp, 1'700'000'000'000);
    // Carries exactly the stored time. Only a later line is new, so an equal one must not notify.
    chat->HandleChatMessage(Line(1'700'000'000'000, Ben, "hello"));
    Step(8);
    EXPECT_EQ(notified, 0);
}

TEST_F(Chat, KeepsThePlayersPlaceUnlessAtTheNewestLineAndTellsAnOpenPanelOfLinesNotSeen) {
    Show();
    int expanded = 0;
    view->onMessageExpanded.Add(chat.Get(), std::function<void()>([&] { ++expanded; }));
    view->Event_ToggleCollapsed();
    // Opened before there was a line, the panel stores -1, the value that stands for no time.
    EXPECT_EQ(app::Prefs::Get().RecentLobbyChatTimestamp.Get(), "-1");
    // Scrolled back by the player: a new line leaves the place alone.
    view->scrollbar->SetValue(0.5F);
    chat->HandleChatMessage(Line(10, Ben, "first"));
    Step(8);
    EXPECT_EQ(view->scrollbar->Value(), 0.5F);
    EXPECT_EQ(expanded, 1);
    // At the newest line: it stays in view.
    view->scrollbar->SetValue(ChatView::SCROLL_END / 2);
    chat->HandleChatMessage(Line(20, Ben, "second"));
    Step(8);
    EXPECT_EQ(view->scrollbar->Value(), 0);
    EXPECT_EQ(expanded, 2);
    // The first lines after the panel is enabled again are brought into view wherever the bar stands.
    view->sceneObject().SetActive(false);
    view->sceneObject().SetActive(true);
    view->scrollbar->SetValue(0.5F);
    chat->HandleChatMessage(Line(30, Ben, "third"));
    Step(8);
    EXPECT_EQ(view->scrollbar->Value(), 0);
    EXPECT_EQ(expanded, 3);
    // The open panel sent its three signals to the expanded listener, so the collapsed one
    // attached in Show stayed silent.
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(view->panelAnimator->GetBool("Notify"));

    // Closing stores nothing; opening again marks every line as seen, and an older line then tells nobody.
    view->Event_ToggleCollapsed();
    EXPECT_FALSE(view->panelAnimator->GetBool("Visible"));
    EXPECT_EQ(app::Prefs::Get().RecentLobbyChatTimestamp.Get(), "-1");
    view->Event_ToggleCollapsed();
    EXPECT_EQ(app::Prefs::Get().RecentLobbyChatTimestamp.Get(), "30");
    // Time 5 lies before the stored 30, so expanded stays at 3, yet the line is drawn, and at the
    // front because lines are sorted by time.
    chat->HandleChatMessage(Line(5, Ben, "late"));
    Step(8);
    EXPECT_EQ(expanded, 3);
    EXPECT_EQ(Drawn().front(), LineText(Color::Gray, "Ben", "late"));
}

// As after a reconnect of the lobby: the lines start again and the history comes back shorter, frames later.
TEST_F(Chat, ShowsOnlyTheLinesOfTheHistoryThatCameBackAfterTheChannelStartedAgain) {
    Show();
    for (const std::int64_t time : {10, 20, 30}) chat->HandleChatMessage(Line(time, Ben, std::to_string(time)));
    Step(8);
    ASSERT_EQ(Drawn().size(), 3);
    // Starts the lines again. Three line views were in use and two lines come back, so a view left
    // switched on would show up in Drawn as a stale third line.
    chat->Init(nullptr);
    Step(8);
    for (const std::int64_t time : {20, 30}) chat->HandleChatMessage(Line(time, Ben, std::to_string(time)));
    Step(8);
    EXPECT_THAT(Drawn(), ElementsAre(LineText(Color::Gray, "Ben", "20"), LineText(Color::Gray, "Ben", "30")));
}

TEST_F(Chat, WritesTheLineAloneInTheMessageColourWhenTheNameHasATextOfItsOwn) {
    Show();
    // Changed before the first line arrives, so that the view drawn for that line takes the
    // setting. The name then goes to screenNameText and drops out of the message.
    view->messageTemplate->embedScreenameInMessage = false;
    chat->HandleChatMessage(Line(10, Ben, "hello"));
    Step(8);
    EXPECT_THAT(Drawn(), ElementsAre("<color=#000000FF>hello\n</color>"));
    const auto lines = view->sceneObject().GetComponentsInChildren<ChatMessageView>(engine::Inactive::Include);
    EXPECT_EQ(lines.back()->screenNameText->text, "Ben");
}

TEST_F(Chat, SendsWhatWasTypedAndLetsTheButtonSendOnlyText) {
    Show();
    EXPECT_TRUE(view->panelAnimator->sceneObject().ActiveSelf());
    EXPECT_FALSE(view->sendButton->Interactable());
    view->input->SetText("hi");
    // The button follows the input field only when a frame runs, both here and after sending,
    // while the field itself is emptied at once by the send.
    Step();
    EXPECT_TRUE(view->sendButton->Interactable());
    view->Event_SendChatMessage();
    EXPECT_EQ(view->input->Text(), "");
    Step();
    EXPECT_FALSE(view->sendButton->Interactable());
    // Without a connected lobby the line goes nowhere, and nothing shows it.
    EXPECT_TRUE(chat->Messages.empty());
}

TEST_F(Chat, HidesItsPanelUntilTheChannelIsThere) {
    chat = Add<LobbyChatProvider>();
    view = BuildChatView();
    // The view exists but Init has not been called, so even after two frames the panel stays
    // hidden.
    Step(2);
    EXPECT_FALSE(view->panelAnimator->sceneObject().ActiveSelf());
    chat->Init(nullptr);
    Step(2);
    EXPECT_TRUE(view->panelAnimator->sceneObject().ActiveSelf());
}

TEST_F(Chat, KeepsALineThatComesBeforeTheChannelAndReadsABadStoredTimeAsNone) {
    // No number, so the provider starts from -1 instead of failing. It is set before the provider
    // is added, which reads it on starting.
    app::Prefs::Get().RecentLobbyChatTimestamp.Set("soon");
    chat = Add<LobbyChatProvider>();
    EXPECT_EQ(chat->MostRecentTimestamp, -1);
    // Logged as too early, but kept all the same: it enters the list and moves the newest
    // timestamp from -1 to 5.
    chat->HandleChatMessage(Line(5, Ben, "early"));
    EXPECT_EQ(Logged::Take("Attempting to add chat message before being initialized"), 1);
    EXPECT_EQ(chat->Messages.size(), 1);
    EXPECT_EQ(chat->MostRecentTimestamp, 5);
    // A time beyond the calendar prints as empty brackets, and the unset name and text leave their
    // places blank.
    EXPECT_EQ(ClientChatMessage{.Timestamp = 253'402'300'800'000}.ToString(), "[]  : ");
}

}  // namespace
}  // namespace kvr::online
