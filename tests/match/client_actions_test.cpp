/*
 * Checks that client actions survive being read from JSON and written back, and that effect and
 * log messages play without delaying a match. The first test works on the JSON alone; the second
 * sends messages through a queue to a consumer and looks at what was played.
 */
#include <gmock/gmock.h>

#include "match/commands/client_actions.h"
#include "match/commands/message_commands.h"
#include "match/commands/sequence_effect_commands.h"
#include "net/json/json.h"
#include "support/match/consumer_test.h"
#include "support/net/session_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;

class ClientActions : public ConsumerTest {};

TEST_F(ClientActions, EachIsReadAsItsClassAndWrittenBackAsItCame) {
    const std::string highlight = Envelope("ShowHighlightMessage", R"({"gameID":#1,"key":"deck","show":true})");
    const struct {
        std::string name;
        std::string value;
    } rows[] = {
        {"SetObjectActive", R"({"gameID":#1,"id":"banner","active":true})"},
        {"InstallEventResponse",
         R"({"eventResponse":{"event":{"name":"ClientEvent"},"action":[)" + highlight + R"(],"handle":#2}})"},
        {"UninstallEventResponse", R"({"handle":#2})"},
        {"AttackEffect", R"({"attackerID":#3,"defenderID":#4,"effectType":"slash"})"},
        {"ClearAttackEffect", R"({"attackerID":#3,"defenderList":[#4,#5],"effectType":"slash"})"},
        {"SwapAttackerEffect", R"({"oldAttackerID":#3,"newAttackerID":#4})"},
        {"GenericTriggerEffect", R"({"source":#3})"},
        {"DespawnFXUnit", R"({"location":#4,"fx":"Sparks"})"},
    };
    for (const auto& row : rows) ExpectKeptAsItsClass(row.name, row.value);

    // This time event and handle are left out: the action must be read without them.
    const auto install =
        net::JSON::Deserialize(Envelope("InstallEventResponse", R"({"eventResponse":{"action":[)" + highlight + "]}}"))
            .As<InstallEventResponse>();
    ASSERT_TRUE(install && install->eventResponse);
    ASSERT_EQ(install->eventResponse->action.size(), 1U);
    // The cast succeeds only if the nested message became an object of its own class.
    const auto shown = std::dynamic_pointer_cast<ShowHighlightMessage>(install->eventResponse->action[0]);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->key, "deck");
    EXPECT_EQ(install->eventResponse->ToString(), "ClientEventResponse");
    EXPECT_EQ(ClientEvent().ToString(), "ClientEvent");
}

// First the factory must pick the right command class for each message.
TEST_F(ClientActions, GameEffectsAndLogLinesPlayAsCommandsThatNeverHoldTheMatch) {
    MessageCommands commandsOf;
    EXPECT_TRUE(std::dynamic_pointer_cast<GameEffectMessageCommand>(
        commandsOf.CreateForGameMessage(ofGame<net::GameEffectMessage>())));
    EXPECT_TRUE(std::dynamic_pointer_cast<GameLogMessageCommand>(
        commandsOf.CreateForGameMessage(ofGame<net::GameLogMessage>())));

    AddConsumer();
    const core::SequenceID turn = core::SequenceID::New();
    messages->Enqueue(opening());
    // Commands in a sequence run one after another, so "inside" is reached only when the effect
    // and the log line before it have finished. Everything has to fit into the single Step below.
    for (const auto& message :
         {start(turn, "Turn"), in(turn, ofGame<net::GameEffectMessage>()), in(turn, ofGame<net::GameLogMessage>()),
          in(turn, introduction("inside")), stop(turn), loose(introduction("after"))}) {
        messages->Enqueue(message);
    }
    Step();
    EXPECT_THAT(Played(), ElementsAre("inside", "after"));
}

}  // namespace
}  // namespace kvr::match
