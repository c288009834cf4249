/*
 * Checks that server messages turn into the match screen's commands and that a wrapping command
 * passes on what its inner command does. The first test registers the types, parses each JSON text
 * into a payload and asks the factory for a command, whose type it compares. The second drives a
 * wrapper by hand, step by step, until the inner command throws.
 */
#include <gmock/gmock.h>

#include "match/commands/message_commands.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "online/register_types.h"
#include "playmat/exit/match_exit.h"
#include "playmat/exit/match_screen_commands.h"
#include "playmat/hud/effect_commands.h"
#include "playmat/hud/highlight_renderer.h"
#include "playmat/hud/hud_renderers.h"
#include "support/playmat/playmat_test.h"

namespace kvr::playmat {
namespace {

using namespace kvr::testing;

/// Each screen message, as the server spells it, becomes the command of the match screen that plays it.
TEST_F(PlaymatTest, EachMatchScreenMessageBecomesItsCommand) {
    // The types are registered before the scan, which prepares the parsing of the messages below
    // by name.
    online::RegisterTypes();
    net::ReflectionTypeInitializer::Initialize();
    match::MessageCommands factory;
    struct Row {
        const char* text;
        std::function<bool(const commands::CommandPtr&)> is;
    };
    // The pointer argument is there to deduce `T` and is never dereferenced, so the rows can pass
    // a typed null. The check is false for a null command too.
    const auto of = [](auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return [](const commands::CommandPtr& command) { return std::dynamic_pointer_cast<T>(command) != nullptr; };
    };
    const std::vector<Row> rows{
        {R"({"name": "PlayFXUnit", "value": {"fx": "glow", "shouldBlock": true}})", of((PlayFXUnitCommand*)nullptr)},
        {R"({"name": "DespawnFXUnit", "value": {"fx": "glow"}})", of((DespawnFXUnitCommand*)nullptr)},
        {R"({"name": "ShowHighlightMessage", "value": {"key": "deck", "show": true}})",
         of((ShowHighlightMessageCommand*)nullptr)},
        {R"({"name": "SetObjectActive", "value": {"id": "lamp", "active": false}})",
         of((SetObjectActiveCommand*)nullptr)},
        {R"({"name": "PassToPlayer", "value": {"username": "Wren"}})", of((PassToPlayerCommand*)nullptr)},
        {R"({"name": "IdleResignFromGame", "value": {}})", of((IdleResignFromGameCommand*)nullptr)},
        {R"({"name": "ResignedFromGame", "value": {"eloChange": -12, "newEloRating": 1488}})",
         of((ResignedFromGameCommand*)nullptr)},
        {R"({"name": "PBMTurnFinished", "value": {}})", of((PBMTurnFinishedCommand*)nullptr)},
    };
    for (const Row& row : rows) {
        const net::Payload message = net::JSON::Deserialize(row.text);
        // Stops at the first text that doesn't parse, since the factory needs a message to work
        // on.
        ASSERT_TRUE(message) << row.text;
        EXPECT_TRUE(row.is(factory.GetCommand(message))) << row.text;
    }
}

/// Fails in its second step.
class FailsLater final : public commands::Command {
    engine::Routine execute() override {
        co_yield engine::NextFrame;
        throw engine::InvalidOperationException("the inner command broke");
    }
};

TEST_F(PlaymatTest, AWrappedCommandsStepsAreTheWrappersAndItsFailurePassesOn) {
    const auto wrapper = std::make_shared<DontAnimate>(std::make_shared<FailsLater>());
    int steps = 0;
    EXPECT_TRUE(wrapper->MoveNext());
    ++steps;
    // The second MoveNext throws before the loop's body is reached, so `steps` keeps the 1 counted
    // above. A wrapper that added a step of its own would raise it.
    EXPECT_THROW(while (wrapper->MoveNext())++ steps, engine::InvalidOperationException);
    EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace kvr::playmat
