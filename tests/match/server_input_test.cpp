/*
 * Feeds text from the server that is malformed or unusual to the codec, the session id and the
 * entity mirror, and checks what is refused and what is taken. Most cases are table rows that pair
 * a payload with the expected outcome, and `outcome` turns either a result or an exception into
 * one comparable string. The last test builds a deep tree entity by entity instead of from a
 * serialized state.
 */
#include <gmock/gmock.h>

#include "match/entities/entities.h"
#include "net/json/json.h"
#include "net/records/game_session.h"
#include "net/records/serialized_game_state.h"
#include "support/logged.h"
#include "support/match/match_test.h"
#include "support/net/session_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using namespace std::string_literals;

/// What became of a text from the server: the class it was read as, or the error's class and text.
std::string outcome(const std::function<std::string()>& work) {
    // Handlers are tried in order, so the one for the general engine::Exception has to stay last;
    // placed earlier, it would hide the specific kinds. An exception from outside the engine
    // passes through and fails the test.
    try {
        return work();
    } catch (const engine::FormatException& error) {
        return "format: "s + error.what();
    } catch (const engine::InvalidCastException& error) {
        return "cast: "s + error.what();
    } catch (const engine::OverflowException& error) {
        return "overflow: "s + error.what();
    } catch (const engine::KeyNotFoundException& error) {
        return "key: "s + error.what();
    } catch (const engine::Exception& error) {
        return "error: "s + error.what();
    }
}

class ServerInput : public MatchTest {
protected:
    ServerInput() { Scan(); }
};

TEST_F(ServerInput, TheCodecRefusesIdsNumbersAndMembersThatDoNotFitTheirField) {
    // The last column holds the class name when the text is read, or the error's kind and message.
    // The absent id and the preference numbers 7 and -1 are therefore rows that succeed.
    const struct {
        std::string name;
        std::string value;
        std::string read;
    } rows[] = {
        {"EntityAdded", R"({"gameID":#9,"entityID":"card-1"})", "format: Unrecognized GUID format."},
        {"EntityAdded", R"({"gameID":"","entityID":#1})", "format: Unrecognized GUID format."},
        {"EntityAdded", R"({"gameID":#9,"entityID":12})", "cast: 12 is no text for a EntityID."},
        // An absent or null id reads as absent; the command that needs it says so.
        {"EntityAdded", R"({"gameID":#9,"entityID":null})", "EntityAdded"},
        {"EntityMoved", R"({"positionInParent":99999999999})", "overflow: The number 99999999999 is out of range."},
        {"SerializedGameState", R"({"playerAccounts":["x"]})", "format: Unrecognized GUID format."},
        {"SelectionWithTargetsRequired", R"({"targetMap":{"nope":[]}})", "format: Unrecognized GUID format."},
        {"SelectionWithTargetsRequired", R"({"optimalPlayMap":[[#1,"Nope"]]})",
         R"(format: TargetPreference has no member "Nope".)"},
        {"SelectionWithTargetsRequired", R"({"optimalPlayMap":[[#1]]})", "format: Unexpected token (ArrayEnd)"},
        // A number outside the preferences is only refused where a hint is asked for.
        {"SelectionWithTargetsRequired", R"({"optimalPlayMap":[[#1,7],[#2,-1]]})", "SelectionWithTargetsRequired"},
        {"SequenceMessage", R"({"msg":{"name":"GameSessionJoined","value":{}}})",
         "format: Failed to analyze IGameMessage: No object of this class can be made."},
        {"SequenceMessage", R"({"msg":7})", "cast: 7 is no value for a IGameMessage."},
    };
    for (const auto& row : rows) {
        // The name comes from the type of the object that was made, so a successful row also shows
        // that the envelope led to the right class.
        EXPECT_EQ(outcome([&] { return net::JSON::Deserialize(Envelope(row.name, row.value)).Get().type->name; }),
                  row.read)
            << row.name << row.value;
    }
}

TEST_F(ServerInput, ASessionIdThatDoesNotEndInAGuidHasNoGame) {
    net::KVRGameSession session;
    // The three ids are empty, an ending that is no GUID, and a GUID short of its first character.
    // What stands before a full GUID does not matter, as the last check shows.
    for (const std::string& id : {""s, "arn:session/short"s, GuidText(1).substr(1)}) {
        session.GameSessionId = id;
        EXPECT_THAT([&] { (void)session.GameID(); }, ::testing::Throws<engine::FormatException>()) << id;
    }
    session.GameSessionId = "arn:session/" + GuidText(1);
    EXPECT_EQ(session.GameID().ToString(), GuidText(1));
}

TEST_F(ServerInput, TheMirrorRefusesAStateThatDoesNotFitAndKeepsOneOfEachId) {
    // The name and the attributes are the same for every child, so a row spells out just the ids
    // and links that it is about.
    const auto child = [](const std::string& members) {
        return R"({"entityName":"A","attributes":[],)" + members + "}";
    };
    // `built` is the number of entities in the finished mirror, the root included, or the error.
    // Two children with the same id thus give 2, and a null child is passed over and gives 1. An
    // unknown parent stops the build, while an unknown owner does not.
    const struct {
        std::string children;
        std::string built;
        std::string logged;
    } rows[] = {
        {"null", "1", ""},
        {child(R"("entityID":#2,"parentID":#5)"), "key: Non-existent parent: " + GuidText(5), ""},
        // The playmat again below itself, an id given twice, and an owner without a seat.
        {child(R"("entityID":#1)"), "1", ""},
        {child(R"("entityID":#2)") + "," + child(R"("entityID":#2)"), "2", ""},
        {child(R"("entityID":#2,"owningPlayerID":#5)"), "2", ""},
        {child(R"("entityID":#2,"children":[)" + child(R"("entityID":#1)") + "]"), "2", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.children);
        const std::string text =
            R"({"entityID":#1,"entityName":"Playmat","attributes":[],"children":[)" + row.children + "]}";
        const auto state = net::JSON::Deserialize<net::SerializedEntity>(WithGuids(text));
        ASSERT_TRUE(state);
        // Declared outside the lambda so that it can be examined afterwards. When Create throws it
        // stays null, and the checks on the mirror are skipped.
        std::shared_ptr<SimpleEntities> mirror;
        EXPECT_EQ(outcome([&] {
                      mirror = SimpleEntities::Create({core::AccountID(GuidText(7)), core::AccountID(GuidText(8))},
                                                      *state, nullptr);
                      return std::to_string(mirror->All().Count());
                  }),
                  row.built);
        if (mirror) {
            EXPECT_FALSE(mirror->GetPlayerPile(0, "Hand"));
            // Two accounts make the seats 0 and 1, so -1 and 2 are the nearest values outside the
            // range.
            for (const int seat : {-1, 2})
                EXPECT_THROW(mirror->GetPlayerByIndex(seat), engine::ArgumentOutOfRangeException);
        }
        if (!row.logged.empty()) EXPECT_EQ(Logged::Take(row.logged), 1);
    }
}

// Adds build no recursion, so they take any depth; only a game state, which is built by recursion, is bounded.
TEST_F(ServerInput, AddsNestAsDeepAsTheServerSendsThem) {
    const auto id = [](int number) { return core::EntityID(GuidText(number)); };
    SimpleEntities mirror({}, nullptr);
    mirror.Add(id(1), std::nullopt, std::nullopt);
    // Each entity is placed under the one before it, which gives a single chain of 200. The order
    // matters, since the parent is then already in the mirror when its child is added.
    for (int number = 2; number <= 200; ++number) mirror.Add(id(number), std::nullopt, id(number - 1));
    EXPECT_EQ(mirror.All().Count(), 200);
    EXPECT_EQ(mirror[id(200)]->Parent(), mirror[id(199)]);
}

}  // namespace
}  // namespace kvr::match
