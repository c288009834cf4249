#include "engine/base/log.h"
#include "engine/engine.h"
#include "net/json/json.h"
#include "net/records/serialized_game_state.h"
#include "rules/triggers/triggers.h"
#include "support/rules/rules_test.h"

using namespace kvr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static engine::Engine engine;
    engine::Log::SetPrinting(false);
    kvr::testing::RegisterRulesTypes();
    return 0;
}

/// A state from outside is rebuilt into a match, its triggers are bound again, and it is written out once more.
extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    try {
        const auto state = net::JSON::Deserialize<net::SerializedGameState>(std::string_view(bytes, size));
        if (!state || !state->Entities) return 0;
        const auto match = kvr::testing::TestMatch::Create(1);
        match->Entities.clear();
        match->players.clear();
        const rules::EntityPtr playmat = match->CreateEntity(state->Entities, match, nullptr);
        match->Playmat = playmat;
        rules::TriggerPublisher(match).Init();
        (void)net::JSON::ToJSON(*playmat->Serialize());
    } catch (const engine::Exception&) {
    }
    return 0;
}
