/*
 * Sends fuzzed answers to a match that is waiting for choices. Each input gets a new match from
 * pausedMatch, so no answer affects the next input; its first byte picks the sender and the
 * remaining bytes are the JSON message handed to Write. Engine exceptions count as a proper
 * refusal, and anything else that escapes ends the run.
 */
#include "engine/base/log.h"
#include "engine/engine.h"
#include "net/json/json.h"
#include "net/selection/selection_messages.h"
#include "rules/context/target_pickers.h"
#include "rules/reactions/action_decorators.h"
#include "support/rules/rules_test.h"

using namespace kvr;

namespace {

/// Offers a target choice to the person, after a parallel offer to the other seat, with timers on.
std::shared_ptr<kvr::testing::TestMatch> pausedMatch() {
    auto match = kvr::testing::TestMatch::Create(3);
    match->UseTurnTimers();
    auto parallel = std::make_shared<net::CustomChoiceRequired>();
    match->Run(rules::Match::MAIN_THREAD,
               rules::ActionDecorators::SendTo(parallel, match, match->players[1], false, false));
    const auto picker = std::make_shared<rules::SelectedFrom>(match->Pile(0, "DeckPile"), match);
    match->Run(rules::Match::MAIN_THREAD,
               picker->PickingFor(std::make_shared<rules::NoopAction>(match))->WithContext(match->players[0]));
    return match;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static engine::Engine engine;
    engine::Log::SetPrinting(false);
    engine::Time::UseHandClock();
    kvr::testing::RegisterRulesTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    // An empty input has no byte to pick the sender, and size - 1 below would wrap around.
    if (size == 0) return 0;
    const auto match = pausedMatch();
    // The first byte says who answers: the host, either seat, or a stranger.
    std::optional<core::AccountID> account;
    // For example 'A' is 65 and leaves 1, the first seat; 'B' gives the second seat, 'C' a new
    // account, and 'D' leaves the account empty, which stands for the host.
    if (bytes[0] % 4 == 1) account = match->players[0]->AccountID;
    if (bytes[0] % 4 == 2) account = match->players[1]->AccountID;
    if (bytes[0] % 4 == 3) account = core::AccountID::New();
    try {
        const net::Payload message = net::JSON::Deserialize(std::string_view(bytes + 1, size - 1));
        if (message) match->Write(message, account);
    } catch (const engine::Exception&) {
    }
    // Set outside the try, so the match is marked as disposed even when its answer was refused.
    match->MatchDisposed = true;
    return 0;
}
