/*
 * Checks the two tables that turn messages and sequences into commands. Registrations are gathered
 * first and Scan builds the tables from them, leaving out types whose registrations conflict.
 * MessageCommands then makes a command for one message, with a noop where none fits, and
 * SequenceCommandFactory builds a tree of commands from nested sequence elements. The tables are
 * static, so the factories made in a test share them.
 */
#include <gmock/gmock.h>

#include "commands/blocks/leaves.h"
#include "data/attributes/rv_attributes.h"
#include "match/commands/message_commands.h"
#include "match/sequence/sequence_command_factory.h"
#include "match/sequence/sequence_commands.h"
#include "net/payloads/effects.h"
#include "net/records/entity_messages.h"
#include "support/core/thrown.h"
#include "support/logged.h"
#include "support/match/match_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;

/// Plays a message by remembering it.
class Played : public commands::Command {
public:
    template <class Message>
    explicit Played(std::shared_ptr<Message> message) : message(std::move(message)) {}

    // The type is erased so that one class can serve every message, while the pointer still shows
    // which object was handed over.
    std::shared_ptr<void> message;

private:
    engine::Routine execute() override { co_return; }
};

// These types differ only in identity, which lets a cast or a type name tell which registration
// served.
struct Framework : Played {
    using Played::Played;
};
struct Edition : Played {
    using Played::Played;
};
struct Third : Played {
    using Played::Played;
};

// Throws on construction, so the failure comes while the command is being made and not when it
// runs.
class Refusing : public commands::Command {
public:
    explicit Refusing(std::shared_ptr<net::EntityMoved>) { throw engine::ArgumentException("no moves"); }

private:
    engine::Routine execute() override { co_return; }
};

/// A sequence command for the names it is registered under.
class Turn : public SerialSequence {
public:
    using SerialSequence::SerialSequence;
};

class Registries : public MatchTest {
protected:
    // Gives null when the factory made a command of another type, so a true result proves which
    // class was chosen.
    template <class Expected>
    static std::shared_ptr<Expected> commandFor(MessageCommands& factory, std::shared_ptr<net::IGameMessage> message) {
        return std::dynamic_pointer_cast<Expected>(factory.CreateForGameMessage(std::move(message)));
    }

    // Compares the engine's type names, because a noop has no class here to cast to. A null
    // command is not a noop.
    static bool isNoop(const commands::CommandPtr& command) {
        return command && engine::InstanceOf(*command).type->name == engine::InstanceOf(*commands::Noop()).type->name;
    }
};

TEST_F(Registries, TheOverrideWinsAndAmbiguousTypesAreLeftOutWithTheirReason) {
    // EntityAdded has one plain command and one override, so the override wins. EntityMoved has
    // two overrides and EntityDestroyed has two plain commands, so neither can be decided.
    // Shuffled has three, which is too many even though just one of them is an override.
    MessageCommands::Register<Framework, net::EntityAdded>();
    MessageCommands::Register<Edition, net::EntityAdded>(true);
    MessageCommands::Register<Framework, net::EntityMoved>(true);
    MessageCommands::Register<Edition, net::EntityMoved>(true);
    MessageCommands::Register<Framework, net::EntityDestroyed>();
    MessageCommands::Register<Edition, net::EntityDestroyed>();
    MessageCommands::Register<Framework, net::Shuffled>();
    MessageCommands::Register<Edition, net::Shuffled>(true);
    MessageCommands::Register<Third, net::Shuffled>();
    Scan();
    const std::vector<engine::LogEntry> logged = Logged::TakeAll();
    // All the reasons come together in a single log entry.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(
        logged[0].text,
        ::testing::AllOf(::testing::HasSubstr("Multiple overrides defined for type Quillan.messages.EntityMoved"),
                         ::testing::HasSubstr("No overrides defined for type Quillan.messages.EntityDestroyed"),
                         ::testing::HasSubstr("Too many constructors for type Quillan.messages.Shuffled")));

    MessageCommands factory;
    factory.LoggingEnabled = true;
    EXPECT_TRUE(commandFor<Edition>(factory, std::make_shared<net::EntityAdded>()));
    for (std::shared_ptr<net::IGameMessage> left : std::initializer_list<std::shared_ptr<net::IGameMessage>>{
             std::make_shared<net::EntityMoved>(), std::make_shared<net::EntityDestroyed>(),
             std::make_shared<net::Shuffled>()}) {
        // A type that was left out behaves like one that was never registered: it gives a noop and
        // one log entry, three in all.
        EXPECT_TRUE(isNoop(factory.CreateForGameMessage(left)));
    }
    EXPECT_EQ(Logged::Take("No MessageCommand found for "), 3);
}

TEST_F(Registries, AMessageTakesTheCommandOfTheFirstRegisteredTypeItIs) {
    MessageCommands::Register<Framework, net::EffectMessage>();
    // An override, since the library plays this effect as a delay of its own.
    MessageCommands::Register<Edition, net::AIDelayEffect>(true);
    MessageCommands::Register<Third, net::FXUnitMessage>();
    Scan();
    MessageCommands factory;
    // The exact type is preferred to a base, although EffectMessage was registered before it.
    EXPECT_TRUE(commandFor<Edition>(factory, std::make_shared<net::AIDelayEffect>()));
    // The base that was registered first serves, though a closer one comes later.
    EXPECT_TRUE(commandFor<Framework>(factory, std::make_shared<net::PlayFXUnit>()));
    // Asking again must give the same answer as the first time.
    EXPECT_TRUE(commandFor<Framework>(factory, std::make_shared<net::PlayFXUnit>()));
    EXPECT_TRUE(isNoop(factory.CreateForGameMessage(std::make_shared<net::EntityAdded>())));
}

TEST_F(Registries, AnEffectThatWasPlayedIsPlayedAsItselfWithTheOuterGame) {
    MessageCommands::Register<Framework, net::AIDelayEffect>(true);
    Scan();
    MessageCommands factory;
    const core::GameID outer = core::GameID::New();
    const core::GameID own = core::GameID::New();
    // The effect is tried once without a game and once with its own. The first takes the outer ID,
    // and the second keeps the one it has.
    for (const std::optional<core::GameID>& effectGame : {std::optional<core::GameID>(), std::optional(own)}) {
        auto played = std::make_shared<net::EffectPlayed>();
        played->gameID = outer;
        played->EffectMessage = std::make_shared<net::AIDelayEffect>();
        played->EffectMessage->gameID = effectGame;
        const auto command = commandFor<Framework>(factory, played);
        ASSERT_TRUE(command);
        // The command is handed the inner effect itself and not the EffectPlayed around it.
        EXPECT_EQ(command->message, played->EffectMessage);
        EXPECT_EQ(played->EffectMessage->gameID, effectGame.value_or(outer));
    }
    // Both an EffectPlayed without an effect and a null message give a noop instead of an error.
    EXPECT_TRUE(isNoop(factory.CreateForGameMessage(std::make_shared<net::EffectPlayed>())));
    EXPECT_TRUE(isNoop(factory.CreateForGameMessage(nullptr)));
}

TEST_F(Registries, IgnoredMessagesAndTheUnbuiltTableAndThrowingCommands) {
    MessageCommands::Register<Framework, net::EntityAdded>();
    MessageCommands::Register<Refusing, net::EntityMoved>();
    // Before Scan the table does not exist, and asking for a command throws instead of giving a
    // noop.
    EXPECT_THAT([] { MessageCommands().CreateForGameMessage(std::make_shared<net::EntityAdded>()); },
                Fails("MessageCommands not Initialized!"));
    Scan();
    EXPECT_THAT([] { MessageCommands::Initialize(); }, Fails("MessageCommands already Initialized!"));
    EXPECT_THAT([] { SequenceCommands::Initialize(); }, Fails("SequenceCommands already Initialized!"));

    // The filter is consulted in spite of the registration: EntityAdded has a command here and
    // still becomes a noop.
    MessageCommands ignoring([](const net::Payload& message) { return message.As<net::EntityAdded>() != nullptr; });
    EXPECT_TRUE(isNoop(ignoring.CreateForGameMessage(std::make_shared<net::EntityAdded>())));

    // The exception from the constructor reaches the caller, and both the message type and the
    // exception's text are logged on the way.
    EXPECT_THAT([] { MessageCommands().CreateForGameMessage(std::make_shared<net::EntityMoved>()); },
                Fails("no moves"));
    EXPECT_EQ(Logged::Take("Error translating MessageCommand Quillan.messages.EntityMoved"), 1);
    EXPECT_EQ(Logged::Take("no moves"), 1);

    // Initialize refuses a second run, so Reset has to come first.
    MessageCommands::Reset();
    EXPECT_NO_THROW(MessageCommands::Initialize());
}

class Sequences : public Registries {
protected:
    // The registrations come before Scan, as it builds the tables from what is registered.
    Sequences() {
        MessageCommands::Register<Framework, net::EntityAdded>();
        SequenceCommands::Register<Turn>({"StartTurn", "EndTurn"});
        Scan();
    }

    // Both warnings are switched on so that tests can find collapsed and generic sequences in the
    // log.
    commands::CommandPtr commandOf(const SequenceElement& element) {
        SequenceCommandFactory factory(std::make_shared<SequenceCommands>(), std::make_shared<MessageCommands>());
        factory.WarnOnCollapse = factory.WarnOnGenericSequence = true;
        return factory.GetCommand(element);
    }

    static SequenceElement sequence(const std::string& name, std::vector<SequenceElement> elements,
                                    std::optional<data::ReadOnlyAttributes> attributes = std::nullopt) {
        return SequenceElement(
            std::make_shared<MatchSequence>(core::SequenceID::New(), name, std::move(attributes), std::move(elements)));
    }

    static SequenceElement message() { return SequenceElement(std::make_shared<net::EntityAdded>()); }

    // Lists the direct children only, so a nested sequence command shows up as one name, whatever
    // it holds.
    static std::vector<std::string> namesOf(const SequenceCommand& command) {
        std::vector<std::string> names;
        for (const commands::CommandPtr& child : command.Sequence())
            names.push_back(engine::InstanceOf(*child).type->name);
        return names;
    }
};

TEST_F(Sequences, EachNameOfAClassServesAndARepeatedNameKeepsTheFirst) {
    // The repeat is logged at registration and changes nothing: StartTurn still gives a Turn
    // below.
    SequenceCommands::Register<SerialSequence>({"StartTurn"});
    EXPECT_EQ(Logged::Take("Duplicate SequenceCommand found for StartTurn"), 1);
    for (const char* name : {"StartTurn", "EndTurn"}) {
        const auto command = std::dynamic_pointer_cast<Turn>(commandOf(sequence(name, {message()})));
        ASSERT_TRUE(command) << name;
        EXPECT_EQ(command->Name(), name);
        EXPECT_THAT(namesOf(*command), ElementsAre("Framework"));
    }
}

TEST_F(Sequences, AnUnknownNestedSequenceDissolvesAndAnUnknownRootPlaysAsGeneric) {
    // Neither Combat nor Volley is registered. Volley's two messages move up beside the first one,
    // which makes three Framework commands, while EndTurn is known and stays a nested Turn. Combat
    // has no parent to dissolve into, so it plays as a SerialSequence under its own name.
    const auto root = commandOf(
        sequence("Combat", {message(), sequence("Volley", {message(), message()}), sequence("EndTurn", {message()})}));
    const auto generic = std::dynamic_pointer_cast<SerialSequence>(root);
    ASSERT_TRUE(generic);
    EXPECT_FALSE(std::dynamic_pointer_cast<Turn>(root));
    EXPECT_EQ(generic->Name(), "Combat");
    EXPECT_THAT(namesOf(*generic), ElementsAre("Framework", "Framework", "Framework", "Turn"));
    EXPECT_EQ(Logged::Take("Collapsing sequence upward: Volley"), 1);
    EXPECT_EQ(Logged::Take("Playing root sequence as generic: Combat"), 1);

    // A message outside any sequence is wrapped in a sequence command named Generic with the empty
    // ID, so the caller gets the same kind of command either way.
    const auto loose = std::dynamic_pointer_cast<SequenceCommand>(commandOf(message()));
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->Name(), "Generic");
    EXPECT_EQ(loose->ID(), core::SequenceID::Empty());
    EXPECT_THAT(namesOf(*loose), ElementsAre("Framework"));
}

TEST_F(Sequences, ACommandHoldsTheAttributesOfItsSequenceOrAnEmptySet) {
    data::MutableAttributes sent;
    sent.GetAttribute(data::RVAttributes::Level)->SetValue(2);
    const auto with = std::dynamic_pointer_cast<SequenceCommand>(commandOf(sequence("StartTurn", {}, sent)));
    EXPECT_EQ(with->GetAttribute(data::RVAttributes::Level)->Value(), 2);
    EXPECT_TRUE(with->HasAttribute(data::RVAttributes::Level));
    // A sequence sent without attributes still gives its command a set, an empty one, so the
    // command can be asked for an attribute without first checking whether there are any.
    const auto without = std::dynamic_pointer_cast<SequenceCommand>(commandOf(sequence("StartTurn", {})));
    EXPECT_FALSE(without->HasAttribute(data::RVAttributes::Level));
    EXPECT_TRUE(without->Attributes().empty());
}

}  // namespace
}  // namespace kvr::match
