/*
 * Runs one match for its seated persons and keeps a record of what each was sent. The match's
 * messages come in through the dispatcher set at construction, are written once as text, counted
 * per person and handed to the sink; answers go the other way, parsed and then passed to the
 * match. The dispatcher has to be in place before the match starts, or the first messages would
 * miss both the sink and the record.
 */
#include "support/match/edition/edition_game_host.h"

#include "core/logging/debug.h"
#include "match/model/game_ended.h"
#include "net/records/sequence_messages.h"
#include "net/records/serialized_game_state.h"
#include "net/selection/selection_answers.h"
#include "support/match/edition/edition_wire.h"

namespace kvr::testing {

namespace {

std::shared_ptr<app::MatchInitData> startOf(const EditionGame& game, int seed) {
    const EditionSeat& person = game.seats.at(0);
    if (person.computer) throw engine::ArgumentException("The edition's first seat is a person's");
    std::optional<int> turns;
    if (const auto found = game.options.find(EditionMatch::TurnsOption); found != game.options.end()) {
        try {
            // stoi reads leading digits, so "12x" counts as 12. Text without a number, or beyond
            // int's range, throws and leaves the match without a turn count.
            turns = std::stoi(found->second);
        } catch (const std::exception&) {
            turns.reset();
        }
    }
    auto mid = EditionMatch::InitData(person.account, person.name, seed, turns);
    mid->gameID = game.id;
    return mid;
}

}  // namespace

EditionGameHost::EditionGameHost(const EditionGame& game, int seed, Sink send)
    : match(HostedEditionMatch::Create(startOf(game, seed))), send(std::move(send)) {
    for (const EditionSeat& seat : game.seats) {
        if (seat.computer) continue;
        persons.push_back(seat.account);
        sent[seat.account] = 0;
        // Makes an empty entry, so that ElementsOf, which uses at(), works before the first
        // element is complete.
        elements[seat.account];
    }
    match->SetMessageDispatcher(
        [this](const std::optional<core::AccountID>& to, const rules::MessagePtr& message) { dispatch(to, message); });
}

void EditionGameHost::Start() {
    match->Start();
}

void EditionGameHost::dispatch(const std::optional<core::AccountID>& to, const rules::MessagePtr& message) {
    const std::string body = WriteServerMessage(*message);
    for (const core::AccountID& person : persons) {
        if (to && *to != person) continue;
        ++sent[person];
        send(person, body);
    }
    // A message that is no SequenceMessage leaves inner null, so it matches none of the casts
    // below and, at depth 0, is an element by itself.
    const auto* sequence = dynamic_cast<const net::SequenceMessage*>(message.get());
    const auto* inner = sequence ? sequence->Msg.get() : nullptr;
    if (dynamic_cast<const match::GameEnded*>(inner)) endBody = body;
    if (dynamic_cast<const net::StartSequence*>(inner)) ++depth;
    // Only the outermost stop completes an element: start, start, stop, stop takes the depth
    // through 1, 2, 1, 0, and the state is kept once, after the fourth message. A stop without a
    // start stays at 0.
    if (dynamic_cast<const net::StopSequence*>(inner)) depth = std::max(depth - 1, 0);
    if (depth > 0) return;
    for (const core::AccountID& person : persons) elements[person].push_back({sent[person], match->StateFor(person)});
}

void EditionGameHost::Answer(const core::AccountID& account, const std::string& body) {
    const auto answer = ReadClientAnswer(body);
    if (!answer) {
        ++refused;
        core::Debug::LogWarning("[EditionGameHost] Dropped a frame that is no answer: " + body.substr(0, 80));
        return;
    }
    // Recorded first, so that the list already holds the answer when the match reacts to it.
    answers.emplace_back(account, body);
    match->Write(net::Payload(answer), account);
}

std::vector<std::string> EditionGameHost::Reload(const core::AccountID& account) {
    std::vector<std::string> bodies{WriteServerMessage(net::SequenceMessage(std::nullopt, match->StateFor(account)))};
    // The last offer is repeated only while the match still waits for its response; otherwise the
    // client would be asked again for something it has answered.
    if (const auto* offer = match->LastSelectionMessageV2.TryGet(account);
        offer && *offer && match->HasPendingResponse((*offer)->Counter)) {
        bodies.push_back(WriteServerMessage(net::SequenceMessage(std::nullopt, *offer)));
    }
    // A client that reloads after the end would otherwise never hear of it.
    if (endBody) bodies.push_back(*endBody);
    return bodies;
}

}  // namespace kvr::testing
