/*
 * Plays lines of JSON through the parts of a match that consume server messages, looking for
 * crashes. Stream::Play sorts each decoded message by type: sequence envelopes go to the parser,
 * game states rebuild the entity mirror, selection offers are walked to an end, and the rest go to
 * the command tables and then to the mirror. A Stream lasts for one input, so its lines build on
 * each other, while the Scene with its selection is shared by all inputs and has to be tidied
 * after each.
 */
#include <memory>
#include <optional>
#include <string_view>

#include "engine/base/log.h"
#include "match/commands/message_commands.h"
#include "match/entities/entities.h"
#include "match/selection/choice_interfaces.h"
#include "match/selection/selection.h"
#include "match/sequence/sequence_command_factory.h"
#include "match/sequence/sequence_parser.h"
#include "net/json/json.h"
#include "net/records/entity_messages.h"
#include "net/records/sequence_messages.h"
#include "net/records/serialized_game_state.h"
#include "net/selection/selection_messages.h"
#include "support/logged.h"
#include "support/match/selection_test.h"

using namespace kvr;

namespace {

struct Scene : kvr::testing::SelectionTest {
    // A gtest fixture has a pure virtual TestBody, so it needs this empty body before it can be
    // created outside a TEST.
    void TestBody() override {}
};

// The optional is empty until LLVMFuzzerInitialize fills it, and the users of scene() dereference
// it without a check.
std::optional<Scene>& scene() {
    static std::optional<Scene> running;
    return running;
}

/// What one input plays through: the sequence parser, the command tables, the mirror and the offer's tree.
class Stream {
public:
    void Play(const net::Payload& message) {
        // Envelopes, states and offers end here. The two checks for game messages and events below
        // do not exclude each other, and what they match still goes on to the mirror.
        if (const auto envelope = message.As<net::SequenceMessage>()) return parse(*envelope);
        if (const auto state = message.As<net::SerializedGameState>()) return mirror(*state);
        if (const auto offer = message.As<net::SelectionMessage>()) return walk(offer);
        if (const auto game = message.As<net::IGameMessage>()) (void)messages->CreateForGameMessage(game);
        if (const auto event = message.As<core::KVREvent>()) (void)messages->Create(event);
        // There is no mirror until a state with Entities has arrived; before that, entity messages
        // reach only the command tables.
        if (entities) apply(message);
    }

private:
    void parse(const net::SequenceMessage& envelope) {
        core::ErrorInfo error;
        // The parser outlives this call, so sequences from several lines meet in the same one.
        parser.Enqueue(envelope, error);
        while (parser.Count() > 0) (void)sequences.GetCommand(parser.Dequeue());
        // The inner message goes back through Play, so an envelope within an envelope is unpacked
        // as well.
        if (envelope.Msg) Play(net::Payload(envelope.Msg));
    }

    void mirror(const net::SerializedGameState& state) {
        // A later state replaces the whole mirror, but one without Entities leaves the current
        // mirror as it is.
        if (state.Entities) entities = match::SimpleEntities::Create(state.PlayerAccounts, *state.Entities, nullptr);
    }

    /// As the entity commands change the mirror.
    void apply(const net::Payload& message) {
        if (const auto added = message.As<net::EntityAdded>(); added && added->EntityID)
            entities->Add(*added->EntityID, added->OwningPlayerID, added->ParentEntityID);
        if (const auto introduced = message.As<net::EntityIntroduced>())
            entities->Introduce(introduced->EntityID, introduced->EntityName, &introduced->AttributeMap);
        if (const auto moved = message.As<net::EntityMoved>(); moved && moved->EntityID && moved->DestinationID)
            (*entities)[*moved->DestinationID]->AddChild((*entities)[*moved->EntityID], moved->PositionInParent);
        if (const auto modified = message.As<net::AttributeModified>();
            modified && modified->EntityID && modified->Attribute)
            entities->ModifyAttribute(*modified->EntityID, *modified->Attribute);
        if (const auto reset = message.As<net::AttributesReset>(); reset && reset->EntityID)
            entities->ResetAttributes(*reset->EntityID);
        if (const auto destroyed = message.As<net::EntityDestroyed>(); destroyed && destroyed->EntityID)
            entities->Remove(*destroyed->EntityID);
        // The piles are looked up after every message that reaches the mirror, for seats -1, 0, 1
        // and 2. The results are dropped, as only surviving the lookup matters.
        for (int seat = -1; seat < 3; ++seat) {
            (void)entities->GetPlayerPile(seat, "Hand");
            (void)match::FindPlaymatPile(*entities, "Market");
        }
    }

    /// Opens the offer and takes the first of everything until it is answered, declined, or stuck.
    void walk(const std::shared_ptr<net::SelectionMessage>& offer) {
        const auto selection = scene()->selection;
        // An exception on an earlier line may have left an offer open in the shared selection, so
        // it is closed before the new one begins.
        selection->EndOfferSilently();
        selection->BeginOffer(offer);
        // The limit of 16 steps ends the walk even if advancing never finishes the offer.
        for (int step = 0; step < 16 && selection->CurrentOffer(); ++step) {
            const match::SelectionRootPtr root = selection->CurrentOffer();
            const match::SelectionNodePtr node = root->Current();
            if (!node) break;
            choose(node, step);
            if (node->MayAdvance())
                root->Advance();
            else if (node->MayCancel())
                root->Cancel();
            else
                break;
        }
        selection->EndOfferSilently();
    }

    static void choose(const match::SelectionNodePtr& node, int step) {
        // These casts are separate checks rather than alternatives, so a node that implements
        // several of the interfaces gets a choice through each.
        if (const auto list = std::dynamic_pointer_cast<match::IEntityListSelection>(node)) {
            if (!list->AvailableSelections().empty()) list->Select(list->AvailableSelections().front());
        }
        if (const auto actions = std::dynamic_pointer_cast<match::IActionSelection>(node)) {
            const auto abilities = actions->AvailableAbilities();
            if (!abilities.empty() && abilities.front() && abilities.front()->ActionID)
                actions->Select(*abilities.front()->ActionID);
        }
        // The number follows the step: -1 at step 0, then 0, 1 and so on up to 14 at step 15, so a
        // negative choice is tried first.
        if (const auto number = std::dynamic_pointer_cast<match::ISingleIntegerChoice>(node)) number->Select(step - 1);
    }

    match::SequenceParser parser;
    std::shared_ptr<match::MessageCommands> messages = std::make_shared<match::MessageCommands>();
    // Members are initialised in the order they are declared, so messages must stay above
    // sequences, whose initialiser copies it.
    match::SequenceCommandFactory sequences{std::make_shared<match::SequenceCommands>(), messages};
    std::shared_ptr<match::SimpleEntities> entities;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrinting(false);
    scene().emplace();
    return 0;
}

/// Each line is a message as the codec reads it from the server. Whatever the messages say, each part refuses
/// them with one of our own errors or logs them, and none crashes.
extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    Stream stream;
    std::string_view rest(bytes, size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        try {
            // An engine exception abandons only the current line; the next one plays on the same
            // Stream with whatever state is left.
            stream.Play(net::JSON::Deserialize(rest.substr(0, end)));
        } catch (const engine::Exception&) {
        }
        // Without the npos test the last line would repeat forever, since npos + 1 wraps to 0 and
        // substr(0) returns the same text.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    // An exception inside walk skips its own closing call, so the offer is ended here before the
    // next input.
    scene()->selection->EndOfferSilently();
    scene()->writer->Take();
    kvr::testing::Logged::TakeAll();
    return 0;
}
