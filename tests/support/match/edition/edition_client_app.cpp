/*
 * Brings up a client on the test shell and steps it through a match. LaunchClient comes first,
 * since it sets the model and the provider that PlayUntil reads; ReleaseMatch ends the connection.
 */
#include "support/match/edition/edition_client_app.h"

#include "match/commands/message_commands.h"
#include "match/consumer/game_message_queue.h"
#include "match/register_types.h"
#include "match/roads/command_parser.h"
#include "net/json/json.h"
#include "online/platform/platform_provider.h"
#include "online/register_types.h"
#include "support/rules/rules_test.h"

namespace kvr::testing {

void EditionClientApp::LaunchClient(const std::string& gameURL, engine::TlsOptions trusted, const std::string& token,
                                    const std::function<void()>& board) {
    // The codec's scan and the attribute table are made once per engine: everything is registered before both.
    online::RegisterTypes();
    match::RegisterTypes();
    RegisterEditionClientTypes();
    RegisterRulesTypes();
    if (board) board();
    // The table is cleared and built again after the board's registrations, so the board's
    // commands are in it too.
    match::MessageCommands::Reset();
    match::MessageCommands::Initialize();
    if (!board) {
        // The scene carries the components that the edition's commands look up: the consumer that
        // builds the mirror and the provider that holds it.
        WriteAsset(std::string("scenes/") + EditionPlaymatScene + ".json",
                   R"({"children": [{"use": "templates/pools"},
                                    {"name": "Match", "tag": "FastFind", "MatchCommandQueue": {}, "Selection": {},
                                     "EditionMessageConsumer": {}, "EntitiesProvider": {}}]})");
    }
    LaunchOnline("GameURL = " + gameURL, std::move(trusted));
    // The token must be text that parses as a PlatformToken, such as the directory's IssueToken
    // answers.
    online::PlatformProvider::SetToken(
        std::make_shared<core::PlatformToken>(*net::JSON::TryDeserialize<core::PlatformToken>(token)));
    const engine::Ref<engine::SceneObject> keeper = NewObject("Keeper");
    keeper->KeepAcrossScenes();
    model = keeper->AddComponent<EditionMatchModel>();
    keeper->AddComponent<match::SimpleGameMessageQueue>();
    keeper->AddComponent<match::CommandParser>();
    provider = keeper->AddComponent<EditionMatchProvider>();
    Step();
}

void EditionClientApp::ReleaseMatch() {
    // Does nothing before a launch or before the first match is made.
    if (provider && provider->Match) provider->Match->Dispose();
}

bool EditionClientApp::PlayUntil(engine::FunctionRef<bool()> condition, float seconds) {
    return StepUntil(
        [&] {
            const auto owed = [&] {
                return provider->Match && (provider->Match->Reconnecting() || provider->Match->AwaitsPong());
            };
            // Whatever the wait comes to, the condition is tested next. `owed` reads
            // `provider->Match` anew each time, so it follows a match that is replaced meanwhile.
            if (owed()) (void)WaitFor([&] { return !owed(); });
            return condition();
        },
        seconds);
}

}  // namespace kvr::testing
