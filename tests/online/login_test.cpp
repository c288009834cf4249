/*
 * Tests how a platform token becomes a session account, how text is capitalised and filtered, and
 * how a log-out can be refused. The text and token tests call their functions directly, while the
 * log-out test loads a scene and runs the command to its end. There a handler subscribed to the
 * endorser denies the request, and the name of the active scene shows whether the log-out went
 * through.
 */
#include "online/platform/login.h"
#include "commands/runners/command_executor.h"
#include "core/services/finder.h"
#include "data/attributes/rv_attributes.h"
#include "engine/assets/scenes.h"
#include "support/core/thrown.h"
#include "support/net/session_test.h"
#include "support/online/online_test.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;

TEST(Login, UppercasesTheFirstCharacterOnly) {
    // The é and ǆ rows start with a character of several bytes in UTF-8, so changing the first
    // byte alone would not pass. Empty text and a leading digit come back as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"plon", "Plon"}, {"", ""}, {"éclair", "Éclair"}, {"7up", "7up"}, {"Plon", "Plon"}, {"ǆx", "Ǆx"},
    };
    for (const auto& [text, upper] : cases) EXPECT_EQ(UppercaseFirst(text), upper) << text;
}

class Accounts : public CommandTest {
protected:
    Accounts() { RegisterOnlineTypes(); }
};

TEST_F(Accounts, ComeFromTheToken) {
    core::PlatformToken token = *AdaToken();
    const net::SerializableAccount account = AccountExtensions::ToSerializableAccount(token);
    EXPECT_EQ(account.AccountID->ToString(), GuidText(1));
    EXPECT_EQ(account.Username, "ada@example.invalid");
    EXPECT_EQ(account.Attributes->TryGetValue(data::RVAttributes::ScreenName), "Ada");
    EXPECT_EQ(account.Attributes->TryGetValue(data::RVAttributes::ScreenNameID), "1234");

    // Replaces all client attributes: ScreenNameID is now missing, and ScreenName holds a number
    // instead of text. Neither gives a value, yet the account still carries one attribute.
    token.Attributes->ClientAttributes = {{"ScreenName", 7}};
    const net::SerializableAccount partial = AccountExtensions::ToSerializableAccount(token);
    EXPECT_EQ(partial.Attributes->Attributes().size(), 1);
    EXPECT_FALSE(partial.Attributes->TryGetValue(data::RVAttributes::ScreenName));
    EXPECT_FALSE(partial.Attributes->TryGetAttribute(data::RVAttributes::ScreenNameID));

    token.AccountID = "ada";
    EXPECT_THAT([&] { AccountExtensions::ToSerializableAccount(token); },
                Fails<engine::ArgumentException>("The platform token's account id is no GUID: \"ada\""));
}

TEST(Login, ValidatorAcceptsOnlyTheAllowedCharacters) {
    BoardgamesTextInputValidator validator;
    // Without a list even д passes; once a list is set, a character outside it comes back as 0.
    EXPECT_EQ(validator.Validate("x", 0, U'д'), U'д');
    const auto allowed = std::make_shared<engine::TextAsset>("abcé");
    validator.validCharacters = allowed.get();
    EXPECT_EQ(validator.Validate("", 0, U'a'), U'a');
    EXPECT_EQ(validator.Validate("", 0, U'é'), U'é');
    EXPECT_EQ(validator.Validate("", 0, U'd'), 0);
}

/// Refuses every log-out, and counts them.
class Refuser final : public engine::Component, public core::IRequestHandler<LogoutRequest> {
public:
    engine::Routine Handle(std::shared_ptr<LogoutRequest> request) override {
        ++*asked;
        request->Deny();
        co_return;
    }
    // Must be set before the first request, because Handle writes through it.
    int* asked = nullptr;
};

class LogoutCommand : public OnlineTest {
protected:
    LogoutCommand() {
        LaunchOnline("", {});
        WriteAsset("scenes/Lobby.json", R"({"children": [{"use": "templates/pools"}]})");
        engine::Scenes::Load("Lobby");
        Step();
    }
};

TEST_F(LogoutCommand, LeavesEverythingAsItWasWhenRefused) {
    const auto endorser = Add<LogoutEndorser>();
    const auto refuser = Add<Refuser>();
    int asked = 0;
    refuser->asked = &asked;
    endorser->Subscribe(refuser.Get());
    ASSERT_TRUE(RunToEnd(std::make_shared<Logout>()));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Lobby");

    // With false no handler is asked: the count stays at 1 although the refuser is still
    // subscribed, and the scene changes.
    ASSERT_TRUE(RunToEnd(std::make_shared<Logout>(false)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Menus");
}

}  // namespace
}  // namespace kvr::testing
