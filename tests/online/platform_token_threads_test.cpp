/*
 * Runs the token, password and mail requests against a TLS loopback server with scripted answers,
 * and checks both what went over the wire and what the client made of the reply. Some tests run a
 * command directly with Finish and then read its status, error and token. Others go through the
 * provider, which returns a handle to wait on and reports through a callback. The current token is
 * static state of PlatformProvider, so a test that cares about it sets it first and looks
 * afterwards whether it was kept or cleared.
 */
#include "online/platform/json_helper.h"
#include "online/platform/platform_token_requests.h"
#include "support/core/thrown.h"
#include "support/engine/http_server.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;
using ::testing::HasSubstr;

class TokenRequests : public PlatformTest {
protected:
    // The same text serves as the server's answer and as the expected value, so the comparisons
    // hold whatever order the serializer writes the fields in.
    std::string TokenJson() const { return JsonHelper::Serialize(*AdaToken()); }
};

TEST_F(TokenRequests, PostTheFormAndReadTheTokenThatComesBack) {
    const HttpServer server(HttpAnswer{.body = TokenJson()}, Tls());
    const auto command = std::make_shared<GetPlatformToken>(server.Url("/account/v2/userpassauth"), "ada", "p&ss w");
    // Asking for the status of an unfinished command throws, so callers have to wait for
    // completion first.
    EXPECT_THAT([&] { command->Status(); }, Fails("Command not completed"));
    ASSERT_TRUE(Finish(command));
    EXPECT_TRUE(command->Status().Succeeded());
    EXPECT_EQ(command->ResponseCode, 200);
    ASSERT_TRUE(command->PlatformToken);
    EXPECT_EQ(JsonHelper::Serialize(*command->PlatformToken), TokenJson());
    const ReceivedRequest request = server.Requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/account/v2/userpassauth");
    // The password "p&ss w" shows why the form is encoded: a bare ampersand would start a new
    // field, so it goes out as %26, and the blank as a plus sign.
    EXPECT_EQ(request.body, "username=ada&password=p%26ss+w&format=json");
    EXPECT_EQ(request.headers.Find("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(request.headers.Find("X-Client-Version"));
}

TEST_F(TokenRequests, TellRefusalsAndUnreadableAnswersApart) {
    // A refusal that can be read keeps the HTTP status as its code and fills ResponseError: the
    // first row has status 401 but error code 7 from the JSON. The plain text about a ban is
    // recognised too and gets 403 with its own text key. Other bodies give -1, even under status
    // 200, and "[1]" shows that valid JSON of the wrong shape is among them.
    const struct {
        HttpAnswer answer;
        int code;
        std::optional<AuthResponseError> error;
    } cases[] = {
        {{.status = 401, .body = R"({"error":7,"txt":"Check your mail","loc":"error.accounts.verify"})"},
         401,
         AuthResponseError(7, "Check your mail", "error.accounts.verify")},
        {{.status = 403, .body = "Account is banned."},
         403,
         AuthResponseError(403, "Account is banned.", "error.accounts.banned")},
        {{.status = 500, .body = "<html>oops</html>"}, -1, std::nullopt},
        {{.status = 200, .body = "<html>welcome</html>"}, -1, std::nullopt},
        {{.status = 200, .body = "[1]"}, -1, std::nullopt},
    };
    for (const auto& [answer, code, error] : cases) {
        const HttpServer server(answer, Tls());
        const auto command = std::make_shared<GetGuestPlatformToken>(server.Url("/guest"), "device-1");
        ASSERT_TRUE(Finish(command));
        EXPECT_EQ(command->Status().Code, code) << answer.body;
        EXPECT_EQ(command->Status().Exception != nullptr, code == -1) << answer.body;
        EXPECT_EQ(command->ResponseCode, answer.status);
        EXPECT_FALSE(command->PlatformToken);
        // This has to be an ASSERT, because the block below dereferences ResponseError whenever
        // the row expects one.
        ASSERT_EQ(command->ResponseError.has_value(), error.has_value()) << answer.body;
        if (error) {
            EXPECT_EQ(command->ResponseError->Code, error->Code);
            EXPECT_EQ(command->ResponseError->Message(), error->Text);
            EXPECT_EQ(command->ResponseError->LocKey, error->LocKey);
        }
        EXPECT_EQ(server.Requests().at(0).body, "uniqueID=device-1&format=json");
    }
}

// Nothing listens on the port, so there is neither a status nor a body. The code is -1 as for an
// unreadable answer, but here it comes as a bare ErrorInfo(-1) with no ResponseError.
TEST_F(TokenRequests, FailWithoutAnAnswerAndWithoutAnException) {
    const ClosedPort closed;
    const auto command = std::make_shared<GetPlatformToken>(closed.Address("https") + "/auth", "ada", "pass");
    ASSERT_TRUE(Finish(command));
    EXPECT_EQ(command->Status(), core::ErrorInfo(-1));
    EXPECT_FALSE(command->ResponseError);
}

TEST_F(TokenRequests, TakeNothingFromAnAnswerThatBreaksOffThoughWhatArrivedIsAWholeToken) {
    // The head announces more than is sent, and what is sent reads as a token.
    const HttpServer cutting(HttpAnswer{.body = TokenJson() + "    ", .cutAfter = TokenJson().size()}, Tls());
    const auto command = std::make_shared<GetPlatformToken>(cutting.Url("/auth"), "ada", "pass");
    ASSERT_TRUE(Finish(command));
    EXPECT_EQ(command->Status(), core::ErrorInfo(-1));
    EXPECT_FALSE(command->PlatformToken || command->ResponseError);
    // The 200 from the head is not passed on, so code that looks at ResponseCode alone does not
    // take the broken answer for a success.
    EXPECT_NE(command->ResponseCode, 200);

    // The provider starts with a token in hand, so the missing one at the end shows that a failed
    // request also costs the old token.
    PlatformProvider::SetToken(AdaToken());
    std::optional<ApiStatus> reported;
    const auto handle = provider->GetToken(cutting.Url("/auth"), "ada", "pass",
                                           [&](ApiStatus status, const auto&) { reported = status; });
    EXPECT_TRUE(WaitFor([&] { return handle->IsDone(); }));
    EXPECT_NE(reported, ApiStatus::Success);
    EXPECT_FALSE(PlatformProvider::Token());
}

TEST_F(TokenRequests, ThroughTheProviderReplaceTheTokenAndReportTheStatus) {
    const HttpServer refusing(HttpAnswer{.status = 401, .body = R"({"error":3,"txt":"No"})"}, Tls());
    std::optional<ApiStatus> reported;
    std::optional<AuthResponseError> error;
    // The single roster entry shows what GetToken does to the friends: it is still there right
    // after the first call, and gone by the time the second call returns.
    provider->Friends.UpdateFriends(std::vector{std::make_shared<RosterEntry>()});
    const auto handle =
        provider->GetToken(refusing.Url("/auth"), "ada@example.invalid", "pass", [&](ApiStatus status, const auto& e) {
            reported = status;
            error = e;
        });
    EXPECT_EQ(provider->Friends.All().size(), 1);
    EXPECT_TRUE(WaitFor([&] { return handle->IsDone(); }));
    EXPECT_EQ(reported, ApiStatus::EmailNotVerified);
    EXPECT_EQ(error->Text, "No");
    EXPECT_FALSE(PlatformProvider::Token());

    const HttpServer issuing(HttpAnswer{.body = TokenJson()}, Tls());
    PlatformProvider::SetToken(AdaToken());
    provider->GetToken(issuing.Url("/auth"), "bo@example.invalid", "pass");
    EXPECT_TRUE(provider->Friends.All().empty());
    EXPECT_TRUE(WaitFor([&] { return PlatformProvider::Token() != nullptr; }));
}

TEST_F(TokenRequests, AreRefusedWhileTheSocketIsConnected) {
    // With a live session both calls throw on the spot, so the caller gets no handle and no
    // callback result to look at.
    SignIn();
    EXPECT_THAT([&] { provider->GetToken("https://auth.invalid", "ada", "pass"); },
                Fails("GetToken called while already connected! Need to disconnect first before changing the token!"));
    EXPECT_THAT(
        [&] { provider->GetGuestToken("https://auth.invalid", "id"); },
        Fails("GetGuestToken called while already connected! Need to disconnect first before changing the token!"));
}

TEST_F(TokenRequests, ChangeThePasswordWithTheWholeTokenInTheBody) {
    // One server gives both outcomes: the password change succeeds, and the request to
    // /recoverpassword falls through to the 404. It also keeps the two requests in order for the
    // checks at the end.
    const HttpServer server(
        [](const ReceivedRequest& request) {
            return request.target == "/changepassword" ? HttpAnswer{} : HttpAnswer{.status = 404, .body = "who?"};
        },
        Tls());
    std::vector<std::pair<bool, std::optional<std::string>>> answers;
    // All three calls share this callback. Each is waited for before the next starts, so the index
    // in answers follows the order of the calls.
    const auto note = [&](bool success, const std::optional<std::string>& text) {
        answers.emplace_back(success, text);
    };
    const auto changing = provider->ChangePassword(server.Url("/changepassword"), "old", "new", note);
    EXPECT_TRUE(WaitFor([&] { return changing->IsDone(); }));
    const auto forgetting = provider->ForgotPassword(server.Url("/recoverpassword?username=ada%40x"), note);
    EXPECT_TRUE(WaitFor([&] { return forgetting->IsDone(); }));
    EXPECT_EQ(Logged::Take("Error sending forgot-password request: 'HTTP/1.1 404 Scripted'; text: 'who?'"), 1);
    // A good status whose body breaks off is no success, and what arrived is no answer text.
    const HttpServer cutting(HttpAnswer{.body = "password changed", .cutAfter = 4}, Tls());
    // The cut after 4 bytes lets only "pass" through. It must not reach the callback as text,
    // which is why the third answer carries no string at all.
    const auto cut = provider->ChangePassword(cutting.Url("/changepassword"), "old", "new", note);
    EXPECT_TRUE(WaitFor([&] { return cut->IsDone(); }));
    EXPECT_EQ(Logged::Take("Password change error: '"), 1);
    ASSERT_EQ(answers.size(), 3);
    EXPECT_EQ(answers[0], std::pair(true, std::optional<std::string>()));
    EXPECT_EQ(answers[1], std::pair(false, std::optional<std::string>("who?")));
    EXPECT_EQ(answers[2], std::pair(false, std::optional<std::string>()));
    const auto requests = server.Requests();
    // The token is inserted without quotes around it, so the server receives it as a nested JSON
    // object and not as a string holding JSON.
    EXPECT_EQ(requests[0].body, R"({"token":)" + TokenJson() + R"(,"old_password":"old","new_password":"new"})");
    EXPECT_EQ(requests[0].headers.Find("Content-Type"), "application/json");
    EXPECT_EQ(requests[1].method, "GET");
    // The address is sent as given: %40 is neither decoded to an at sign nor escaped again to
    // %2540.
    EXPECT_EQ(requests[1].target, "/recoverpassword?username=ada%40x");
}

TEST_F(TokenRequests, InvitationMailReportsTheServersRefusal) {
    const HttpServer server(HttpAnswer{.status = 500, .body = "mail is down"}, Tls());
    const auto command =
        std::make_shared<SendInvitationEmail>(server.Url("/api"), "plon", "bo@example.invalid", "en_US");
    // Unlike GetPlatformToken, this command can be asked before it has run, and then says -1. That
    // value therefore means "not finished" as well as failed.
    EXPECT_EQ(command->Status().Code, -1);
    ASSERT_TRUE(Finish(command));
    EXPECT_EQ(command->Status().Code, 500);
    EXPECT_THAT(command->Status().ToString(), HasSubstr("mail is down"));
    const auto request = server.Requests().at(0);
    // The caller passes the base address, here ending in /api, and the command appends the rest of
    // the path itself.
    EXPECT_EQ(request.target, "/api/account/v2/sendinvitationemail");
    EXPECT_EQ(request.headers.Find("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(request.body,
              R"({"from":)" + TokenJson() + R"(,"to":"bo@example.invalid","locale":"en_US","client":"plon"})");
}

}  // namespace
}  // namespace kvr::testing
