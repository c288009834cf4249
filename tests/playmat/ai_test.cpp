/*
 * Checks the commands made from two kinds of AI message, one writing to the error log and one
 * storing a detail log as a file, and the version counter of the opponent interaction model.
 * MessageCommands turns a message into a command, and a single MoveNext does its work. The
 * hand-set clock makes the name of the stored file predictable.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "core/platform/kvr_application.h"
#include "engine/files/files.h"
#include "engine/time/time.h"
#include "match/commands/message_commands.h"
#include "net/json/type_scan.h"
#include "playmat/ai/ai_messages.h"
#include "support/logged.h"
#include "support/playmat/playmat_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

class AIMessagesTest : public PlaymatTest {
protected:
    AIMessagesTest() {
        net::ReflectionTypeInitializer::Initialize();
        // The clock stands 900 ms into its second, so the expected name with 1700000000 shows that
        // the time is cut down; rounding would give 1700000001.
        Time::UseHandClock(1'700'000'000'900);
    }

    static std::filesystem::path logs() { return core::KVRApplication::persistentDataPath() / "ai_detail_logs"; }
    static commands::CommandPtr commandFor(const std::string& text) {
        auto message = std::make_shared<app::AIDetailLoggingMessage>();
        message->Message = text;
        return match::MessageCommands().CreateForGameMessage(message);
    }
    // MoveNext returns false once a command has ended, so true here means that it needed no
    // further frame.
    static bool runsInOneStep(const commands::CommandPtr& command) { return !command->MoveNext(); }
};

TEST_F(AIMessagesTest, AnInformationLineGoesToTheErrorLogUnlessEmpty) {
    for (const std::string text : {"", "lane 2 is blocked"}) {
        auto message = std::make_shared<net::AIInfoMessage>();
        message->Message = text;
        const commands::CommandPtr command = match::MessageCommands().CreateForGameMessage(message);
        ASSERT_TRUE(std::dynamic_pointer_cast<AIInfoMessageCommand>(command));
        EXPECT_TRUE(runsInOneStep(command));
    }
    EXPECT_EQ(Logged::Take("the opponent reports a problem: lane 2 is blocked"), 1);
    // The line found above has been taken out of the log. This shorter text would also match a
    // line from the other message, so 0 shows that it wrote none.
    EXPECT_EQ(Logged::Take("the opponent reports a problem"), 0);
}

TEST_F(AIMessagesTest, ADetailLogIsStoredUnderItsWholeSecondAndALaterOneOfThatSecondReplacesIt) {
    EXPECT_TRUE(runsInOneStep(commandFor("")));
    EXPECT_FALSE(std::filesystem::exists(logs()));

    EXPECT_TRUE(runsInOneStep(commandFor("<first/>")));
    const std::string big(10 * 1024 * 1024, 'x');
    EXPECT_TRUE(runsInOneStep(commandFor(big)));
    const std::filesystem::path file = logs() / "AI_Detail_Logging_1700000000.xml";
    ASSERT_TRUE(std::filesystem::exists(file));
    // An exact match shows that the 10 MiB log was written in full and replaced the first one;
    // appending would add the 8 characters of "<first/>".
    EXPECT_EQ(Files::ReadAll(file).size(), big.size());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(logs()), {}), 1);
}

TEST_F(AIMessagesTest, ALogThatCannotBeWrittenEndsTheCommandWithTheError) {
    std::filesystem::create_directories(logs().parent_path());
    // A plain file now stands where the log folder belongs, so the folder cannot be created. The
    // parent is made first because ofstream creates no directories.
    std::ofstream(logs()) << "in the way";
    const commands::CommandPtr command = commandFor("<log/>");
    EXPECT_ANY_THROW(command->MoveNext());
    EXPECT_TRUE(command->HasEnded());
    EXPECT_FALSE(std::filesystem::is_directory(logs()));
}

TEST(OpponentInteraction, AnEqualValueChangesNothing) {
    OpponentInteractionModel model;
    const std::uint64_t start = model.Version();
    model.SetLastFlavor(OpponentInteractionModel::DRAGGING_FLAVOR);
    const std::uint64_t dragged = model.Version();
    // The flavor is compared by its text, and the entity was unset to begin with, so neither call
    // moves the version.
    model.SetLastFlavor("Dragging");
    model.SetLastInteracted(std::nullopt);
    EXPECT_NE(dragged, start);
    EXPECT_EQ(model.Version(), dragged);
    model.SetLastInteracted(core::EntityID::CreateID("00000000-0000-0000-0000-000000000007"));
    EXPECT_NE(model.Version(), dragged);
}

}  // namespace
}  // namespace kvr::playmat
