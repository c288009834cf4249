/*
 * Checks how messages of a running match pass through the JSON codec: text in an envelope is read
 * into the class its name stands for, and written back or turned into log text. Several messages
 * wrap another one, so the tests also follow the game id from the inner message out to its
 * wrapper. The last test leaves the codec and checks which payloads reach a command factory. Guids
 * are written as markers such as #1, which Envelope replaces with the quoted text of GuidText(1).
 */
#include "data/attributes/core_attributes.h"
#include "engine/base/exceptions.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "net/payloads/effects.h"
#include "net/payloads/matchmaking.h"
#include "net/records/client_actions.h"
#include "net/records/entity_messages.h"
#include "net/records/sequence_messages.h"
#include "net/selection/selection_timers.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace kvr::testing;

class MatchMessages : public EngineTest {
protected:
    // The codec finds a class by the message name, so the types must be registered and initialized
    // before a test body reads its first envelope. The registration comes first, then the
    // initializer.
    MatchMessages() {
        RegisterNetTypes();
        ReflectionTypeInitializer::Initialize();
    }

    template <class T>
    static std::shared_ptr<T> read(const std::string& name, const std::string& value) {
        // T may be the message class itself or a base or interface such as IGameMessage. An object
        // that is no T gives an empty pointer.
        return JSON::Deserialize(Envelope(name, value)).As<T>();
    }
};

// These fragments still hold raw markers, so they become valid JSON only inside text that goes
// through Envelope.
const std::string Attribute = R"({"name":10000,"value":#1,"originalValue":#1})";
// The offer belongs to game 9 while the messages around it use game 1 or none, so a 9 found on a
// timer can only have come from the offer.
const std::string Offer = R"({"gameID":#9,"counter":4,"offerLength":0})";

TEST_F(MatchMessages, EachMessageIsReadAsItsClassAndWrittenBackAsItCame) {
    // A row must hold its members in the order the class writes them, because the text has to come
    // back as it was. A marker expands with its quotes, so it serves as a value and, in
    // selectionMessageMap, as a key. Optional members that a row leaves out, such as the
    // sequenceID of the second SequenceMessage, must stay out and not return as null, whereas the
    // null among the players of MatchFound must be kept.
    const struct {
        std::string name;
        std::string value;
    } rows[] = {
        {"EntityAdded", R"({"gameID":#1,"entityID":#2,"owningPlayerID":#3,"parentEntityID":#4})"},
        {"EntityIntroduced", R"({"attributeMap":[)" + Attribute + R"(],"entityID":#2,"entityName":"Card"})"},
        {"EntityMoved", R"({"entityID":#2,"destinationID":#4,"positionInParent":-1,"animDuration":300})"},
        {"EntityDestroyed", R"({"entityID":#2})"},
        {"AttributeModified", R"({"entityID":#2,"attribute":)" + Attribute + "}"},
        {"AttributesReset", R"({"entityID":#2})"},
        {"ActivePlayerSet", R"({"accountID":#3})"},
        {"Shuffled", R"({"entityID":#4})"},
        {"IdleResignFromGame", R"({"gameID":#1})"},
        {"PassToPlayer", R"({"accountID":#3,"username":"Oda"})"},
        {"PlayerStillInGame", R"({"gameID":#1})"},
        {"PostMulligan", "{}"},
        {"SequenceMessage", R"({"sequenceID":#5,"msg":)" + Envelope("EntityDestroyed", R"({"entityID":#2})") + "}"},
        {"SequenceMessage",
         R"({"msg":)" +
             Envelope("GameEffectMessage", R"({"gameID":#1,"targets":[],"msg":)" +
                                               Envelope("AIDelayEffect", R"({"delayMagnitude":0})") + "}") +
             "}"},
        {"StartSequence", R"({"gameID":#1,"sequenceID":#5,"name":"StartTurn","attributes":[)" + Attribute + "]}"},
        {"StopSequence", R"({"sequenceID":#5,"name":"StartTurn"})"},
        {"SetTimer", R"({"timerID":#6,"accountID":#3,"wait":30,"selectionMessage":)" +
                         Envelope("MulliganChoiceRequired", Offer) + "}"},
        {"SetSimultaneousTimer",
         R"({"timerID":#6,"wait":30,"selectionMessageMap":{#3:)" + Envelope("MulliganChoiceRequired", Offer) + "}}"},
        {"ClearTimer", R"({"timerID":#6})"},
        {"ClearSimultaneousTimer", R"({"timerID":#6,"accountID":#3})"},
        {"DisplayTimer", R"({"accountID":#3,"waitTime":12,"timerID":#6})"},
        {"HideTimer", R"({"timerID":#6,"accountID":#3})"},
        {"EffectPlayed",
         R"({"gameID":#1,"effectMessage":)" + Envelope("AIDelayEffect", R"({"delayMagnitude":1.5})") + "}"},
        {"CameraTransitionEffect", R"({"source":#3,"cameraID":"Overhead","delayAfter":0})"},
        {"FXUnitMessage", R"({"location":#2,"fx":"Sparks"})"},
        {"PlayFXUnit", R"({"location":#2,"fx":"Sparks","text":{"id":"fx.sparks"},"shouldBlock":true,"persist":false})"},
        {"InteractedWithAThingEffect", R"({"entityID":#2,"flavor":"poke"})"},
        {"ShowPopup",
         R"({"gameID":#1,"text":{"id":"a"},"title":{"id":"b"},"handle":#7,"blocking":true,"modal":false})"},
        {"ShowCutScene", R"({"cutscenekey":"Intro"})"},
        {"TutorialEvent", R"({"tutorialActions":[[)" + Attribute + "],[]]}"},
        {"InteractedWithAThing", R"({"gameID":#1,"entityID":#2,"flavor":"poke"})"},
        {"MatchFound", R"({"gameID":#1,"players":[#3,null],"gameOptions":{}})"},
    };
    for (const auto& row : rows) ExpectKeptAsItsClass(row.name, row.value);
}

TEST_F(MatchMessages, AMessageOfAMatchKnowsItsGameThroughWhatItCarries) {
    // The game id sits on the inner message alone. The wrapper has none of its own and must answer
    // with that of the message it carries, here 1; with nothing inside it answers nullopt instead
    // of failing.
    const std::string destroyed = Envelope("EntityDestroyed", R"({"gameID":#1})");
    EXPECT_EQ(read<IGameMessage>("SequenceMessage", R"({"msg":)" + destroyed + "}")->GameID(),
              core::GameID(GuidText(1)));
    EXPECT_EQ(read<IGameMessage>("SequenceMessage", "{}")->GameID(), std::nullopt);
    EXPECT_EQ(
        read<IGameMessage>("SetTimer", R"({"selectionMessage":)" + Envelope("MulliganChoiceRequired", Offer) + "}")
            ->GameID(),
        core::GameID(GuidText(9)));
    EXPECT_EQ(read<IGameMessage>("SetTimer", "{}")->GameID(), std::nullopt);

    // The game of a simultaneous timer is never on the wire.
    const auto simultaneous = read<SetSimultaneousTimer>("SetSimultaneousTimer", R"({"gameID":#1,"wait":3})");
    // The gameID in the input is ignored on reading. In the other direction the game 2 given to
    // the constructor is dropped on writing, while the zero wait and the empty map are still
    // written.
    EXPECT_EQ(simultaneous->GameID(), std::nullopt);
    EXPECT_EQ(JSON::ToJSON(SetSimultaneousTimer(core::GameID(GuidText(2)))),
              Envelope("SetSimultaneousTimer", R"({"wait":0,"selectionMessageMap":{}})"));

    // A delay that is left out becomes 0.5, which differs from the explicit 0 in the table above:
    // that one is kept as 0.
    EXPECT_EQ(read<CameraTransitionEffect>("CameraTransitionEffect", "{}")->DelayAfter, 0.5F);
}

TEST_F(MatchMessages, MessagesReadForLogs) {
    const auto id = [](int number) { return GuidText(number); };
    const auto added = read<NetworkMessageEvent>("EntityAdded", R"({"entityID":#2,"parentEntityID":#4})");
    // The owner was left out of the message, so its label stays with nothing behind it.
    EXPECT_EQ(added->ToString(), "[EntityAdded] EntityID: " + id(2) + ", OwningPlayerID: , ParentEntityID: " + id(4));
    const auto modified =
        read<NetworkMessageEvent>("AttributeModified", R"({"entityID":#2,"attribute":)" + Attribute + "}");
    // Just the current value is printed; originalValue, which the fragment also sets, does not
    // appear.
    EXPECT_EQ(modified->ToString(), "[AttributeModified] EntityID: " + id(2) + ", Attribute: 10000, Value: " + id(1));
    const auto wrapped = read<NetworkMessageEvent>(
        "SequenceMessage",
        R"({"sequenceID":#5,"msg":)" + Envelope("StopSequence", R"({"sequenceID":#5,"name":"Turn"})") + "}");
    // The wrapper prints its own sequence id and then the text of the inner message, so the same
    // id 5 shows up twice.
    EXPECT_EQ(wrapped->ToString(), "Sequence " + id(5) + ": StopSequence(Turn, " + id(5) + ")");
}

// Create returns null whatever it is given, so the counter is the only sign that
// CreateForGameMessage went on to call it.
struct CountingFactory : IMessageToCommandFactory {
    commands::CommandPtr Create(const std::shared_ptr<core::KVREvent>&) override {
        ++created;
        return nullptr;
    }
    int created = 0;
};

TEST_F(MatchMessages, TheCommandFactoryTakesEffectsWhichAreNoEvents) {
    CountingFactory factory;
    // An effect that is no KVREvent gives null before Create is reached, hence the count of 0.
    // EntityDestroyed is an event and raises it to 1.
    EXPECT_EQ(factory.CreateForGameMessage(std::make_shared<AIDelayEffect>()), nullptr);
    EXPECT_EQ(factory.created, 0);
    factory.CreateForGameMessage(std::make_shared<EntityDestroyed>());
    EXPECT_EQ(factory.created, 1);
}

}  // namespace
}  // namespace kvr::net
