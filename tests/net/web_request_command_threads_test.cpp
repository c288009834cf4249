/*
 * Runs web request commands against servers on this machine and checks what is sent and how the
 * endings are told apart: an error status, a network failure, a time-out or no internet at all.
 * The run helper executes a command and waits for it to complete, after which the tests read its
 * status and response and the server's record of requests. The registration tests build on the
 * same helper and also collect the analytics events, which a successful registration adds and a
 * refusal does not.
 */
#include "net/http/web_request_command.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "net/account/registration.h"
#include "net/analytics/analytics_singleton.h"
#include "support/commands/command_test.h"
#include "support/engine/http_server.h"
#include "support/logged.h"

namespace kvr::net {
namespace {

using namespace engine;
using namespace kvr::testing;
using ErrorCodes = KvrWebRequestCommand::ErrorCodes;

class WebCommand : public CommandTest {
protected:
    template <class C, class... Args>
    std::shared_ptr<C> run(Args... args) {
        const auto command = std::make_shared<C>(std::move(args)...);
        executor->Execute(command);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function must
        // return the command; after a failed wait the caller still gets the unfinished one.
        EXPECT_TRUE(WaitFor([&] { return command->Completed(); }));
        return command;
    }
};

TEST_F(WebCommand, PostsJsonWithTheClientsHeadersUnlessTheCallerReplacesThem) {
    const HttpServer server(HttpAnswer{.body = "thanks"});
    WebRequestOptions options;
    options.headers.Set("X-Client", "mine");
    const auto post = run<SubmitWWWPostingJSON>(server.Url(), Payload(Value(Value::Map{{"a", 1}})), options);

    EXPECT_TRUE(post->Success() && post->Status().Succeeded());
    EXPECT_EQ(post->ResponseContent(), "thanks");
    const ReceivedRequest request = server.Requests().at(0);
    EXPECT_EQ(request.body, R"({"a":1})");
    EXPECT_EQ(request.headers.Find("Content-Type"), "application/json");
    EXPECT_EQ(request.headers.Find("X-Client"), "mine");
    EXPECT_TRUE(request.headers.Find("X-Client-Platform"));
}

TEST_F(WebCommand, TellsAnErrorStatusFromANetworkFailure) {
    const HttpServer missing(HttpAnswer{.status = 404, .body = "no such page"});
    const auto refused = run<KvrWebRequestCommand>(missing.Url(), "GET");
    EXPECT_EQ(refused->Status().Code, ErrorCodes::HttpError);
    EXPECT_EQ(refused->Response().Code, 404);
    EXPECT_EQ(refused->Response().Text(), "no such page");

    // A good head whose body breaks off is no answer at all: its part of a body is never handed on.
    for (const HttpAnswer& answer : {HttpAnswer{.body = R"({"token":"abc"}  )", .cutAfter = 15},
                                     HttpAnswer{.body = R"({"token":"abc"}  )", .chunked = true, .cutAfter = 15},
                                     HttpAnswer{.status = 500, .body = "0123456789", .cutAfter = 3}}) {
        // Cut after 15 bytes, the first two bodies are still complete JSON and lack just their
        // trailing spaces, so the content gives no hint that it broke off. The third shows that a
        // broken body also outweighs a status of 500: NetworkError, not HttpError.
        const HttpServer breaking(answer);
        const auto cut = run<KvrWebRequestCommand>(breaking.Url(), "GET");
        EXPECT_EQ(cut->Status().Code, ErrorCodes::NetworkError) << answer.body;
        EXPECT_EQ(cut->Response().Code, 0) << answer.body;
        EXPECT_FALSE(cut->Response().Data) << answer.body;
        EXPECT_FALSE(cut->Response().Success() || cut->Response().HasHttpError()) << answer.body;
        EXPECT_TRUE(cut->Response().HasNetworkError()) << answer.body;
    }

    device->reachability = NetworkReachability::NotReachable;
    EXPECT_EQ(run<KvrWebRequestCommand>(missing.Url(), "GET")->Response().ErrorMessage, "internet.not.reachable");
    // Still the one request from the start of the test: without internet nothing is sent.
    EXPECT_EQ(missing.Requests().size(), 1U);
    EXPECT_THROW(KvrWebRequestCommand(missing.Url(), "GET").Response(), InvalidOperationException);
}

TEST_F(WebCommand, AFileDownloadAppendsUnlessItIsTooLarge) {
    const HttpServer server(HttpAnswer{.body = "456789"});
    // ate sets the write position at the end; without it the download would overwrite 0123.
    const auto file = std::make_shared<std::ostringstream>("0123", std::ios::ate);
    const auto download = [&](int maxSize) {
        const WebRequestOptions options{.downloadHandler = std::make_shared<KvrDownloadHandlerFile>(file, maxSize)};
        return run<KvrWebRequestCommand>(server.Url(), "GET", options);
    };
    // The body has 6 bytes, so a limit of 5 refuses it and leaves the file as it was, while a
    // limit of 6 lets it pass.
    EXPECT_EQ(download(5)->Status().Code, KvrDownloadHandlerFile::ContentTooLarge);
    EXPECT_EQ(file->str(), "0123");
    EXPECT_FALSE(download(6)->Response().Data);
    EXPECT_EQ(file->str(), "0123456789");

    KvrDownloadHandlerFile resumed(file, -1);
    resumed.ReceiveContentLength(30);
    // 10 bytes there and 30 to come: 10 / (10 + 30) = 0.25.
    EXPECT_EQ(resumed.GetProgress(), 0.25F);
}

TEST_F(WebCommand, AServiceThatTricklesItsAnswerHoldsTheRequestNoLongerThanItsTimeOut) {
    // A byte now and then, for as long as the client listens.
    LoopbackServer trickling([](Peer& peer) {
        ReadRequest(peer);
        peer.Write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        for (;;) {
            // Something arrives about ten times a second, so a limit on the silence between reads
            // would not end the request; the limit has to cover the whole of it.
            peer.Write("1\r\nx\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const auto request =
        run<KvrWebRequestCommand>(trickling.Address("http", "/"), "GET", WebRequestOptions{.timeout = 1});
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(request->Status().Code, ErrorCodes::NetworkError);
    EXPECT_EQ(request->Response().ErrorMessage, "Request timeout");
    EXPECT_FALSE(request->Response().Data);
}

TEST(AverageIntFromSamples, KeepsTheLatestAndRoundsHalvesToEven) {
    AverageIntFromSamples average(2);
    // With room for two samples, 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4.
    for (const auto [sample, expected] : {std::pair{1, 1}, {2, 2}, {3, 2}, {4, 4}}) {
        average.Add(sample);
        EXPECT_EQ(average.Average(), expected) << sample;
    }
}

struct Analytics : Tracked, IAnalyticsManager {
    void logAnalyticsMessage(AnalyticsMessagePtr message) override {
        events.push_back(*std::static_pointer_cast<BaseAnalyticsMessage>(message)->data);
    }
    bool Enabled() const override { return true; }
    std::string URL() const override { return ""; }
    std::string game() const override { return ""; }

    std::vector<Value> events;
};

class Registration : public WebCommand {
protected:
    Registration() { AnalyticsSingleton::setAnalytics(&analytics); }

    std::shared_ptr<RegisterNewPlatformAccount> against(HttpAnswer answer) {
        // Replaces the server of the call before, so Requests lists just what the latest
        // registration sent.
        server.emplace(std::move(answer));
        return run<RegisterNewPlatformAccount>(
            RegistrationRequest{server->Url(""), "app", "", "fox@example.invalid", "secret", "Fox"},
            content::Locale::de_DE, true);
    }

    Analytics analytics;
    std::optional<HttpServer> server;
};

TEST_F(Registration, PostsTheFormAndSucceedsWhateverTheBodyOfTheAnswer) {
    EXPECT_TRUE(against({.body = R"({"accountID":"a1"})"})->Status().Succeeded());
    EXPECT_EQ(server->Requests().at(0).target, "/account/v2/createaccount?format=json");
    EXPECT_EQ(
        server->Requests().at(0).body,
        R"({"FullName":"","username":"fox@example.invalid","password":"secret","ScreenName":"Fox","Language":"de_DE"})");
    EXPECT_EQ(analytics.events.at(0)["account_id"], Value("a1"));

    for (const char* body : {"<html>", "[]"}) {
        EXPECT_TRUE(against({.body = body})->Status().Succeeded());
        // The first body is no JSON and the second no object; the event still goes out, with a
        // null account id.
        EXPECT_TRUE(analytics.events.back()["account_id"].IsNull());
    }
    EXPECT_EQ(analytics.events.size(), 3U);
}

TEST_F(Registration, ARefusalHasItsStatusAndWhatDetailsCanBeRead) {
    const auto badRequest = against({.status = 400, .body = "name.taken"});
    // Here the status itself is the code, unlike the HttpError of a plain request. The details may
    // come from a bare text, taken as LocKey, or from JSON with an error number; the body that
    // fits neither leaves them empty and is logged.
    EXPECT_EQ(badRequest->Status().Code, 400);
    EXPECT_EQ(badRequest->ErrorDetails().value().LocKey, "name.taken");
    EXPECT_EQ(against({.status = 409, .body = R"({"error":12,"loc":"k"})"})->ErrorDetails().value().Code, 12);
    EXPECT_FALSE(against({.status = 500, .body = "<html>"})->ErrorDetails());
    EXPECT_EQ(Logged::Take("Failed to deserialize registration error details <html> from endpoint"), 1);
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(Registration, FailsWithoutAWholeAnswerAndWithoutInternet) {
    // The head arrives without a byte of its body, so a good status does not make a success.
    EXPECT_EQ(against({.body = "0123456789", .cutAfter = 0})->Status().Code, ErrorCodes::NetworkError);

    device->reachability = NetworkReachability::NotReachable;
    const auto offline = against({});
    // No server said 408: the request list below is empty, so the command sets this code itself.
    EXPECT_EQ(offline->Status().Code, 408);
    EXPECT_EQ(offline->ErrorDetails().value().LocKey, "dialogmessages.registration.noInternet");
    EXPECT_TRUE(server->Requests().empty());
}

}  // namespace
}  // namespace kvr::net
