/*
 * Sends server messages in their JSON form through the codec and the command factories, then looks
 * at what the loaded scene did with them. Text goes through read into a payload, is cast to a
 * message, becomes a command and runs; the tests judge the returned handle, the log, the log
 * folder or the scene's components. Signals raised by the cut-scene manager gather in heard, in
 * the order they come.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "app/cheats/ai_detail_logging_message.h"
#include "commands/runners/command_util.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/roads/command_parser.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "playmat/cutscenes/cutscene.h"
#include "playmat/timers/turn_timers.h"
#include "playmat/tutorial/tutorial_renderer.h"
#include "support/logged.h"
#include "support/net/session_test.h"
#include "support/playmat/playmat_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;

/// The screen's messages as the server spells them, read by the codec and played through the message registry.
class ScreenMessagesTest : public PlaymatTest {
protected:
    ScreenMessagesTest() {
        // The app registers the cheats' message beside its own types.
        Types::Register<app::AIDetailLoggingMessage>();
        net::ReflectionTypeInitializer::Initialize();
        LoadScene();
        manager = core::Finder::FindOrThrow<CutSceneManager>();
        manager->vv->OnAnimationSignal.Add(&*manager, [this](std::string signal) { heard.push_back(signal); });
    }

    // The placeholders such as #1 are no JSON, so WithGuids has to run on the envelope before the
    // parser does. The check is an EXPECT because a fatal assertion can't stand in a function that
    // returns a value; a failed read therefore still returns its empty payload.
    static net::Payload read(const std::string& name, const std::string& value) {
        const net::Payload payload = net::JSON::Deserialize(WithGuids(Envelope(name, value)));
        EXPECT_TRUE(payload) << name;
        return payload;
    }
    static RoutineHandle play(const std::string& name, const std::string& value) {
        const auto message = read(name, value).As<net::IGameMessage>();
        EXPECT_TRUE(message) << name;
        return commands::CommandUtil::Execute(match::MessageCommands().CreateForGameMessage(message));
    }

    Ref<CutSceneManager> manager;
    std::vector<std::string> heard;
};

TEST_F(ScreenMessagesTest, ACutSceneMessagePlaysItsKeyAndAnUnknownKeyIsSkipped) {
    const RoutineHandle outer = play("ShowCutScene", R"({"gameID":#1,"cutscenekey":"outer"})");
    ASSERT_TRUE(StepUntil([&] { return outer->IsDone(); }, 5));
    EXPECT_THAT(heard, ElementsAre("Arrived", "OuterDone"));
    // The key holds two kinds of format placeholder. The log must repeat it letter for letter,
    // which shows that it is never itself used as a format, and the command ends at once.
    EXPECT_TRUE(play("ShowCutScene", R"({"gameID":#1,"cutscenekey":"{0}%s"})")->IsDone());
    EXPECT_EQ(Logged::Take("no cutscene registered for key: {0}%s"), 1);
}

TEST_F(ScreenMessagesTest, APopupMessageShowsItsTextAndOneWithNeitherTextNorTitleClosesIt) {
    const Ref<TutorialRenderer> popup = core::Finder::FindOrThrow<TutorialRenderer>();
    const RoutineHandle shown =
        play("ShowPopup", R"({"gameID":#1,"text":"Take <b>two</b> <i>cards","title":"Nobody","blocking":true})");
    Step();
    // The closed bold pair gets a colour around it, while the italic tag without an end stays as
    // it was sent.
    EXPECT_EQ(popup->widePromptText->Text(), "Take <color=#008080ff><b>two</b></color> <i>cards");
    ASSERT_TRUE(StepUntil([&] { return shown->IsDone(); }, 3));
    EXPECT_TRUE(popup->wideanimator->GetBool("active"));
    EXPECT_TRUE(play("ShowPopup", R"({"gameID":#1,"blocking":false})")->IsDone());
    EXPECT_FALSE(popup->wideanimator->GetBool("active"));
}

TEST_F(ScreenMessagesTest, TheOpponentsLinesGoToTheLogAndItsDetailLogToAFile) {
    EXPECT_TRUE(play("AIInfoMessage", R"({"gameID":#1,"msg":"no legal move"})")->IsDone());
    EXPECT_EQ(Logged::Take("no legal move"), 1);
    EXPECT_TRUE(play("AIDetailLoggingMessage", R"({"gameID":#1,"msg":"<tree/>"})")->IsDone());
    const std::filesystem::path folder = core::KVRApplication::persistentDataPath() / "ai_detail_logs";
    // The count takes in whatever the folder holds, so it needs a folder without earlier logs: one
    // message gives one entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(ScreenMessagesTest, TimerMessagesReachTheRingThroughTheParsersMakers) {
    const Ref<AnimateTimer> ring = At<AnimateTimer>("TimerLayer/Timers/TurnRing");
    const auto display = read("DisplayTimer", R"({"accountID":#7,"waitTime":30,"timerID":#3})").As<net::DisplayTimer>();
    ASSERT_TRUE(display);
    EXPECT_TRUE(commands::CommandUtil::Execute(match::CommandParser::Make(*display))->IsDone());
    EXPECT_EQ(ring->WaitTime, 30);
    // This hide names timer #4 while #3 is running, so the ring keeps its 30 seconds. Only the
    // later hide with the matching id brings WaitTime to 0.
    const auto stale = read("HideTimer", R"({"timerID":#4})").As<net::HideTimer>();
    commands::CommandUtil::Execute(match::CommandParser::Make(*stale));
    EXPECT_EQ(ring->WaitTime, 30);
    const auto hide = read("HideTimer", R"({"timerID":#3,"accountID":#7})").As<net::HideTimer>();
    commands::CommandUtil::Execute(match::CommandParser::Make(*hide));
    EXPECT_EQ(ring->WaitTime, 0);
}

}  // namespace
}  // namespace kvr::playmat
