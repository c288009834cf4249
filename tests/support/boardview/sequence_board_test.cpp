/*
 * Writes match messages as JSON text, plays them through the match's queues on a board, and
 * compares the resulting views with the mirror. `Connect` creates the queues that `Receive` and
 * `Settled` use, so it has to run before them. The message builders give a name and its fields,
 * `In` wraps these in an envelope, and `Receive` decodes and enqueues the result. Once stepping
 * has settled the board, `Disagreements` reports what is out of place; during a move it would
 * report pieces that are merely under way.
 */
#include "support/boardview/sequence_board_test.h"

#include <fmt/core.h>

#include <map>
#include <set>

#include "boardview/views/unit_view.h"
#include "engine/assets/scenes.h"
#include "match/consumer/match_message_consumer.h"
#include "net/json/json.h"
#include "net/records/sequence_messages.h"

namespace kvr::testing {

using namespace engine;
using boardview::ContainerView;
using boardview::UnitView;

namespace {

/// The number that `BoardTest::Id` made the id from; -1 for another id.
int numberOf(const core::EntityID& id) {
    // The first eight characters are read as decimal digits, so "00000012" followed by the fixed
    // tail gives 12. The length is checked first because `substr` throws when it starts past the
    // end.
    const std::string text = id.ToString();
    if (text.size() < 8 || text.substr(8) != "-0000-0000-0000-0000000000b0") return -1;
    return std::stoi(text.substr(0, 8));
}

std::string nameOf(const data::EntityPtr& entity) {
    return entity ? "piece " + std::to_string(numberOf(entity->EntityID)) : "a piece without data";
}

std::string layerName(int layer) {
    switch (layer) {
        case boardview::MoveLayers::SecondaryMove:
            return "secondary move";
        case boardview::MoveLayers::Moving:
            return "move";
        case boardview::MoveLayers::Hidden:
            return "hiding";
        default:
            return "layer " + std::to_string(layer);
    }
}

}  // namespace

void SequenceBoardTest::Connect() {
    Scan();
    messages = Add<match::SimpleGameMessageQueue>();
    messages->Observe(game);
    const Ref<SceneObject> object = NewObject("Match");
    commandQueue = object->AddComponent<match::MatchCommandQueue>();
    object->AddComponent<match::WuxMatchMessageConsumer>();
    // The new components get a frame before the first message reaches them.
    Step();
    // This message has no fields of its own, so `In` sends it with the game's id alone.
    Receive(Loose(R"("SerializedGameState",{})"));
}

Ref<boardview::PileView> SequenceBoardTest::Pile(int number, const std::vector<int>& cards, float step) {
    const auto entity = AddEntity(number);
    // Cards are added in the order given, which makes it their order among the pile's children.
    for (const int card : cards) AddEntity(card, number);
    const auto object = NewObject("Pile" + std::to_string(number));
    // The object is inactive while the fields are set, so the view becomes active with its
    // destination and registration already in place.
    object->SetActive(false);
    const auto pile = object->AddComponent<boardview::PileView>();
    pile->step = {step, 0, 0};
    pile->bounds = {100, 1, 1};
    pile->align = Vector3(0);
    pile->destinationID = "P" + std::to_string(number);
    pile->register_ = true;
    object->SetActive(true);
    pile->Init(entity, nullptr);
    return pile;
}

Ref<boardview::CountDependentSlottedPileView> SequenceBoardTest::Slotted(int number, const std::vector<int>& cards,
                                                                         int slots, const std::vector<int>& counts,
                                                                         float step) {
    const auto entity = AddEntity(number);
    for (const int card : cards) AddEntity(card, number);
    const auto object = NewObject("Slotted" + std::to_string(number));
    // Makes one row of places under the pile's object, so that they move along with it.
    const auto row = [&](int count, float z) {
        std::vector<Ref<Transform>> places;
        for (int i = 0; i < count; ++i) {
            const auto place = NewObject("Slot" + std::to_string(i));
            place->transform().SetParent(object->transform());
            place->transform().SetLocalPosition({step * static_cast<float>(i), 0, z});
            places.push_back(place->transform());
        }
        return places;
    };
    const auto pile = object->AddComponent<boardview::CountDependentSlottedPileView>(
        [&](boardview::CountDependentSlottedPileView& view) {
            view.slots = row(slots, 0);
            // Each override gets its own row: counts of {2, 3} give two places at z = 1 and three
            // at z = 2, while the regular slots lie at z = 0.
            for (std::size_t k = 0; k < counts.size(); ++k)
                view.countSlotOverrides.push_back({row(counts[k], static_cast<float>(k + 1))});
            view.destinationID = "S" + std::to_string(number);
            view.register_ = true;
        });
    pile->Init(entity, nullptr);
    return pile;
}

std::string SequenceBoardTest::Quoted(int number) {
    return "\"" + Id(number).ToString() + "\"";
}

// The number is padded to the twelve digits of an id's last group: 7 ends in "000000000007".
std::string SequenceBoardTest::SequenceID(int sequence) {
    return fmt::format("5e000000-0000-0000-0000-{:012}", sequence);
}

// Splits the message at its first comma, which ends the name, and puts the game's id in front of
// the fields. `"Name",{"a":1}` thus gets the value `{"gameID":"...","a":1}`. The message must have
// a comma, so one without fields is written with `{}`.
std::string SequenceBoardTest::In(int sequence, const std::string& message) const {
    const auto comma = message.find(',');
    const std::string fields = message.substr(comma + 1);
    // Empty fields close the object at once, because a comma before the brace would be invalid
    // JSON. Otherwise the opening brace of the fields is dropped, as the object is already open.
    const std::string value =
        R"({"gameID":")" + game.ToString() + "\"" + (fields == "{}" ? "}" : "," + fields.substr(1));
    const std::string sequenceID = sequence ? R"("sequenceID":")" + SequenceID(sequence) + "\"," : "";
    return R"({"name":"SequenceMessage","value":{)" + sequenceID + R"("msg":{"name":)" + message.substr(0, comma) +
           R"(,"value":)" + value + "}}}";
}

// The sequence's id appears twice, in the envelope and in the message itself, and the two must
// agree.
std::string SequenceBoardTest::Start(int sequence, const std::string& name) const {
    return In(sequence, R"("StartSequence",{"sequenceID":")" + SequenceID(sequence) + R"(","name":")" + name + R"("})");
}

std::string SequenceBoardTest::Stop(int sequence) const {
    return In(sequence, R"("StopSequence",{"sequenceID":")" + SequenceID(sequence) + R"("})");
}

std::string SequenceBoardTest::Moved(int entity, int destination, long long position) {
    return R"("EntityMoved",{"entityID":)" + Quoted(entity) + R"(,"destinationID":)" + Quoted(destination) +
           R"(,"positionInParent":)" + std::to_string(position) + "}";
}

std::string SequenceBoardTest::Added(int entity, int parent) {
    return R"("EntityAdded",{"entityID":)" + Quoted(entity) + R"(,"parentEntityID":)" + Quoted(parent) + "}";
}

std::string SequenceBoardTest::Introduced(int entity, const std::string& name) {
    return R"("EntityIntroduced",{"entityID":)" + Quoted(entity) + R"(,"entityName":")" + name + R"("})";
}

std::string SequenceBoardTest::LevelModified(int entity, int level) {
    const std::string value = std::to_string(level);
    return R"("AttributeModified",{"entityID":)" + Quoted(entity) + R"(,"attribute":{"name":10330,"value":)" + value +
           R"(,"originalValue":)" + value + "}}";
}

std::string SequenceBoardTest::Destroyed(int entity) {
    return R"("EntityDestroyed",{"entityID":)" + Quoted(entity) + "}";
}

std::string SequenceBoardTest::Delay(int seconds) {
    return R"("AnimationDelayEffect",{"duration":)" + std::to_string(seconds) + "}";
}

std::string SequenceBoardTest::Effect(const std::string& fx, int location, bool block) {
    return R"("PlayFXUnit",{"fx":")" + fx + R"(","location":)" + Quoted(location) + R"(,"shouldBlock":)" +
           (block ? "true" : "false") + "}";
}

void SequenceBoardTest::Receive(const std::string& text) {
    const net::Payload message = net::JSON::Deserialize(text);
    // A failed assertion returns from here, so text that is no sequence message is reported and
    // never enqueued.
    ASSERT_TRUE(message.As<net::SequenceMessage>()) << text;
    messages->Enqueue(message.As<net::SequenceMessage>());
}

void SequenceBoardTest::Receive(const std::vector<std::string>& texts) {
    // No frame passes between the texts, so they wait in the queue together. A bad one ends only
    // its own call, and those after it are still enqueued.
    for (const std::string& text : texts) Receive(text);
}

bool SequenceBoardTest::Settled() const {
    // All three are needed: a message may have left the first queue while its command still runs,
    // and a command may have ended while a piece is still flying.
    return messages->Count() == 0 && !commandQueue->Active() && boardview::ViewManager::IsStill();
}

bool SequenceBoardTest::StepUntilSettled(float seconds) {
    return StepUntil([&] { return Settled(); }, seconds);
}

std::vector<int> SequenceBoardTest::Children(int number) const {
    std::vector<int> found;
    // Read from the mirror and not from the views, so the result says nothing of where the pieces
    // are drawn.
    for (const data::EntityPtr& child : (*mirror)[Id(number)]->Children()) found.push_back(numberOf(child->EntityID));
    return found;
}

// Checks the spawned unit views one by one, then the pool of position requests against what those
// views hold. A view that fails an early check skips the later ones that build on it, so one fault
// does not yield a string of reports. An entity that has no view at all is not reported.
std::vector<std::string> SequenceBoardTest::Disagreements() const {
    std::vector<std::string> found;
    std::set<const ui::UnitPosition*> filed;
    std::map<const ContainerView*, std::vector<data::EntityPtr>> shown;
    for (const Ref<UnitView>& unit : Scenes::FindComponents<UnitView>()) {
        if (!unit->poolable().IsSpawned()) continue;
        // Requests are gathered before any view is passed over for its data, since those of a
        // destroyed entity's view are also out of the pool and belong in the count at the end.
        for (const auto& request : unit->Positions()) {
            if (!filed.insert(request.get()).second) found.push_back(nameOf(unit->data) + " shares a request");
        }
        // The entity is compared by identity as well as by id, so a view that still holds an
        // earlier object with the same id is passed over too.
        data::EntityPtr entity;
        // A destroyed entity's view stays where it was, for the edition to take away.
        if (!unit->data || !mirror->TryGetValue(unit->data->EntityID, entity) || entity != unit->data) continue;
        const std::string name = nameOf(entity);
        const data::EntityPtr parent = entity->Parent();
        const auto container =
            parent && views->HasContainerViewFor(parent->EntityID)
                ? views->ViewFor(parent->EntityID, boardview::ViewLayers::Container).As<ContainerView>()
                : Ref<ContainerView>();
        if (!container) {
            found.push_back(name + " has a view, but its parent has no container view");
            continue;
        }
        // The link is checked from both sides: the unit must name this container, and the
        // container must return this unit for the entity.
        if (unit->parent != container || container->ViewForComponent(entity) != unit) {
            found.push_back(name + " is not in the view of its parent");
            continue;
        }
        if (!views->HasViewFor(entity->EntityID) || views->ViewFor(entity->EntityID) != unit) {
            found.push_back(name + " is not the registered view of its entity");
        }
        const auto request = container->GetUnitPositionFor(*unit);
        if (!request || unit->CurrentPosition() != request) {
            found.push_back(name + " does not show its container's request");
            continue;
        }
        // Requests that the unit made itself may stay beside the container's. Another requester's
        // is a leftover of a move that should have ended by now.
        for (const auto& each : unit->Positions()) {
            if (each->Requester != AnyRef(unit.Get()) && each != request) {
                found.push_back(name + " keeps a " + layerName(each->MoveLayer) + " request");
            }
        }
        const Transform& placed = unit->transform();
        // The position is local, so it means something only under the parent that the request
        // names. It is compared approximately, as animated floats rarely land on the exact value.
        if (placed.Parent() != request->Parent || !Approximately(placed.LocalPosition(), request->Position.position)) {
            found.push_back(name + " does not stand where its container puts it");
        }
        if (!unit->sceneObject().ActiveSelf()) found.push_back(name + " is hidden");
    }
    auto& pool = pools->Positions();
    std::set<const ui::UnitPosition*> free;
    for (const auto& request : pool.Free()) {
        if (!free.insert(request.get()).second) found.push_back("a request is in the pool twice");
        if (filed.contains(request.get())) found.push_back("a request is in the pool and in use");
    }
    // With 12 requests spawned and 11 held by views, one was lost. A request still held by a
    // despawned view counts as lost too, because such views were skipped above.
    if (pool.Spawned() != static_cast<int>(filed.size())) {
        found.push_back(fmt::format("{} requests are out of the pool, {} are in use", pool.Spawned(), filed.size()));
    }
    return found;
}

}  // namespace kvr::testing
