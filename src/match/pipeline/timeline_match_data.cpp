/*
 * Keeps a second set of entities in step with the match by applying its messages one at a time.
 * `Initialize` builds the set from a game state and has to succeed before `Apply` accepts
 * anything. `Apply` picks a handler by the message's exact class, and the handler writes straight
 * to the model's public members.
 */
#include "match/pipeline/timeline_match_data.h"

#include <typeindex>
#include <utility>

#include "data/attributes/rv_attributes.h"
#include "engine/base/exceptions.h"
#include "net/records/entity_messages.h"

namespace kvr::match {

namespace {

using Handler = void (*)(TrueTimelineMatchData& model, const net::IGameMessage& message);

// The reference points into the message's own optional, so it is good only while the message
// lives.
template <class T>
const T& required(const std::optional<T>& value, const char* name) {
    if (!value) throw engine::ArgumentNullException(name);
    return *value;
}

// The unchecked cast in each handler relies on `handlerFor`, which pairs a handler only with its
// own class. Either id missing throws before `AddChild`, so the entity stays where it was.
void moved(TrueTimelineMatchData& model, const net::IGameMessage& message) {
    const auto& move = static_cast<const net::EntityMoved&>(message);
    const data::EntityPtr& entity = (*model.Entities)[required(move.EntityID, "EntityID")];
    (*model.Entities)[required(move.DestinationID, "DestinationID")]->AddChild(entity);
}

// Only the entity's own id is demanded here; owner and parent are handed on as the message has
// them.
void added(TrueTimelineMatchData& model, const net::IGameMessage& message) {
    const auto& add = static_cast<const net::EntityAdded&>(message);
    model.Entities->Add(required(add.EntityID, "EntityID"), add.OwningPlayerID, add.ParentEntityID);
}

void introduced(TrueTimelineMatchData& model, const net::IGameMessage& message) {
    const auto& introduction = static_cast<const net::EntityIntroduced&>(message);
    model.Entities->Introduce(introduction.EntityID, introduction.EntityName, &introduction.AttributeMap);
}

void activePlayerSet(TrueTimelineMatchData& model, const net::IGameMessage& message) {
    model.ActivePlayer = static_cast<const net::ActivePlayerSet&>(message).AccountID;
}

/// By exact class: a subclass of one of these is another message.
Handler handlerFor(const net::IGameMessage& message) {
    static const std::pair<std::type_index, Handler> handlers[] = {
        {typeid(net::EntityMoved), moved},
        {typeid(net::EntityAdded), added},
        {typeid(net::EntityIntroduced), introduced},
        {typeid(net::ActivePlayerSet), activePlayerSet},
    };
    // Taken from the object behind the reference, not from the declared `IGameMessage`.
    const std::type_index type = typeid(message);
    for (const auto& [handled, handler] : handlers) {
        if (handled == type) return handler;
    }
    return nullptr;
}

}  // namespace

TrueTimelineMatchData::TrueTimelineMatchData(EntitiesGenerator entitiesGenerator,
                                             const std::optional<core::AccountID>& /*localAccount*/)
    : entitiesGenerator(std::move(entitiesGenerator)) {}

void TrueTimelineMatchData::Initialize(const net::SerializedGameState& state) {
    if (initialized) return;
    if (!entitiesGenerator) throw engine::InvalidOperationException("The entities generator is gone.");
    Entities = entitiesGenerator(state);
    // Dropped before the result is checked: after a null result a second call throws at the check
    // above, while a generator that threw is still there to be called again.
    entitiesGenerator = nullptr;
    if (!Entities) throw engine::InvalidOperationException("The entities generator gave no entities.");
    if (Entities->Playmat)
        ActivePlayer = Entities->Playmat->GetAttribute(data::RVAttributes::CurrentTurnPlayer)->Value();
    // Set last, so a throw in an earlier step leaves `Apply` refusing messages.
    initialized = true;
}

void TrueTimelineMatchData::Apply(const net::IGameMessage& message) {
    if (!initialized) throw engine::InvalidOperationException("Not Initialized.");
    if (const Handler handler = handlerFor(message)) handler(*this, message);
}

}  // namespace kvr::match
