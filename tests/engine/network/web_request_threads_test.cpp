#include "engine/network/http/web_request.h"

#include "engine/base/global.h"
#include "engine/network/http/http_transfer.h"

#include "support/engine/http_server.h"
#include "support/engine/mailbox.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using namespace std::chrono_literals;
using namespace kvr::testing;
using ::testing::HasSubstr;
using ::testing::Optional;

void Exchange(WebRequest& request) {
    request.Send();
    request.Wait();
}

/// Notes its hooks, and refuses data from a limit on.
struct RecordingHandler : DownloadHandler {
    bool ReceiveStatus(int status) override {
        calls += "status " + std::to_string(status);
        return status < 400;
    }
    void ReceiveContentLength(std::int64_t length) override { calls += ", length " + std::to_string(length); }
    bool ReceiveData(std::string_view bytes) override {
        if (data.empty()) calls += ", data";
        data += bytes;
        return data.size() < limit;
    }

    std::string calls;
    std::string data;
    std::size_t limit = std::string::npos;
};

using WebRequestTest = EngineTest;

TEST_F(WebRequestTest, ARoutineWaitsForTheAnswerWhileFramesGoOn) {
    Mailbox<HttpAnswer> answers;
    HttpServer server([&](const ReceivedRequest&) { return answers.Take(); });
    const auto request = std::make_shared<WebRequest>(server.Url("/games?ids=1, 2&name=a%2Bb é"));
    request->Send();
    const auto routine = Start(WaitUntilDone(request));
    Step(3);
    EXPECT_FALSE(routine->IsDone());

    answers.Put({.body = "hello", .headers = {{"ETag", "7"}}});
    ASSERT_TRUE(WaitFor([&] { return routine->IsDone(); }));
    EXPECT_EQ(request->Data(), "hello");
    EXPECT_EQ(request->Error(), std::nullopt);
    EXPECT_EQ(request->ResponseHeaders()->Find("etag"), "7");
    EXPECT_EQ(server.Requests().at(0).target, "/games?ids=1,%202&name=a%2Bb%20%C3%A9");
}

// Past the size the request is aborted: while the body is still coming (half of it, and then nothing), and when the
// bytes past it come in the same take as the answer's end.
TEST_F(WebRequestTest, SendingWithinASizeAbortsABodyPastIt) {
    for (const bool whole : {false, true}) {
        LoopbackServer server([&](Peer& peer) {
            ReadRequest(peer);
            if (whole) {
                peer.Write("HTTP/1.1 200 OK\r\nContent-Length: 2048\r\n\r\n" + std::string(2048, 'x'));
                return;
            }
            peer.Write("HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + std::string(512 * 1024, 'x'));
            peer.Stall();
        });
        const auto request = std::make_shared<WebRequest>(server.Address("http", "/"));
        const auto routine = Start(SendWithin(request, 30, 1024));
        // Frames that take nothing in, until the whole answer waits to be taken at once.
        if (whole) std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(WaitFor([&] { return routine->IsDone(); })) << whole;
        EXPECT_EQ(request->Error(), RequestAborted) << whole;
    }
}

// A limit on the whole request gives up an answer that keeps arriving once its time is up; a limit on standing still
// waits for it however long it takes. Here the body comes in four pieces, ten seconds apart.
TEST_F(WebRequestTest, ATimeLimitEndsAnAnswerThatKeepsArrivingAndAStillLimitWaitsForIt) {
    constexpr int Pieces = 4;
    constexpr std::size_t PieceBytes = 1000;
    const std::string body(Pieces * PieceBytes, 'x');
    for (const bool whileMoving : {false, true}) {
        std::atomic<int> released = 0;
        LoopbackServer server([&](Peer& peer) {
            ReadRequest(peer);
            peer.Write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
            for (int piece = 0; piece < Pieces; ++piece) {
                for (int waited = 0; released <= piece && waited < 10'000; ++waited) {
                    std::this_thread::sleep_for(1ms);
                }
                peer.Write(std::string_view(body).substr(piece * PieceBytes, PieceBytes));
            }
        });
        const auto request = std::make_shared<WebRequest>(server.Address("http", "/"));
        constexpr std::int64_t anySize = std::numeric_limits<std::int64_t>::max();
        const auto routine =
            Start(whileMoving ? SendWhileMoving(request, 30, anySize) : SendWithin(request, 30, anySize));
        ASSERT_TRUE(WaitFor([&] { return request->ResponseCode() == 200; })) << whileMoving;
        for (int piece = 0; piece < Pieces && !routine->IsDone(); ++piece) {
            StepFor(10);
            released = piece + 1;
            const auto arrived = static_cast<std::int64_t>((piece + 1) * PieceBytes);
            ASSERT_TRUE(WaitFor([&] { return routine->IsDone() || request->DownloadedBytes() == arrived; }));
        }
        ASSERT_TRUE(WaitFor([&] { return routine->IsDone(); })) << whileMoving;
        if (whileMoving) {
            EXPECT_EQ(request->Error(), std::nullopt);
            EXPECT_EQ(request->Data(), body);
        } else {
            EXPECT_TRUE(request->IsNetworkError());
            EXPECT_LT(request->DownloadedBytes(), static_cast<std::int64_t>(body.size()));
        }
        released = Pieces;
    }
}

TEST_F(WebRequestTest, AnErrorStatusKeepsItsBodyAndIsNoNetworkError) {
    LoopbackServer server([](Peer& peer) {
        ReadRequest(peer);
        peer.Write(
            "HTTP/1.1 103 Early Hints\r\nLink: x\r\n\r\nHTTP/1.1 404\r\nStatus: fine\r\nContent-Length: 4\r\n\r\ngone");
    });
    WebRequest request(server.Address("http", "/"));
    Exchange(request);

    EXPECT_TRUE(request.IsHttpError());
    EXPECT_FALSE(request.IsNetworkError());
    EXPECT_EQ(request.Data(), "gone");
    EXPECT_EQ(request.Error(), "HTTP/1.1 404 Error");
    EXPECT_EQ(request.ResponseHeaders()->Find("STATUS"), "HTTP/1.1 404 Error");
    EXPECT_EQ(request.ResponseHeaders()->Find("Link"), std::nullopt);
}

TEST_F(WebRequestTest, SendsEachKindOfBodyWithItsOwnContentTypeOnly) {
    WebForm form;
    form.AddField("z", "a b&c");
    form.AddField("a", "é+");
    const struct {
        std::string method;
        std::optional<UploadHandler> upload;
        std::string body;
        std::optional<std::string> contentType;
    } cases[] = {
        {"POST", form.ToUpload(), "z=a+b%26c&a=%C3%A9%2B", "application/x-www-form-urlencoded"},
        {"PUT", UploadHandler{{"a\0b", 3}}, {"a\0b", 3}, std::nullopt},
        {"POST", std::nullopt, "", std::nullopt},
        {"HEAD", std::nullopt, "", std::nullopt},
    };
    HttpServer server(HttpAnswer{.body = "ok"});
    for (const auto& sample : cases) {
        WebRequest request(server.Url(), sample.method);
        request.uploadHandler = sample.upload;
        request.headers = {{"X-Client", "first"}, {"x-client", R"({"a": 1})"}, {"X-Empty", ""}};
        Exchange(request);

        const ReceivedRequest received = server.Requests().back();
        EXPECT_EQ(request.Error(), std::nullopt);
        EXPECT_EQ(received.method, sample.method);
        EXPECT_EQ(received.body, sample.body);
        EXPECT_EQ(received.headers.Find("Content-Type"), sample.contentType);
        EXPECT_EQ(received.headers.Find("X-Client"), R"({"a": 1})");
        EXPECT_EQ(received.headers.Find("X-Empty"), "");
    }
    EXPECT_THROW(HttpHeaders().Set("X-Name", "a\r\nX-Injected: b"), ArgumentException);
}

TEST_F(WebRequestTest, TellsNetworkFailuresFromAnswers) {
    const ClosedPort closed;
    LoopbackServer silent([](Peer& peer) { peer.Stall(); });
    HttpServer cut({.body = "0123456789", .cutAfter = 4});
    HttpServer cutChunks({.body = "0123456789", .chunked = true, .cutAfter = 4});
    HttpServer stalled({.body = "0123456789", .stallAfter = 4});
    const struct {
        std::string url;
        int status;
        std::string data;
        std::chrono::milliseconds timeout = {};
    } cases[] = {
        {closed.Address("http"), 0, ""},
        {"ftp://127.0.0.1/", 0, ""},
        {"no address", 0, ""},
        {"/no/such/file", 0, ""},
        {cut.Url(), 200, "0123"},
        {cutChunks.Url(), 200, "0123"},
        {silent.Address("http", "/"), 0, "", 50ms},
        {stalled.Url(), 200, "0123", 500ms},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.url);
        WebRequest request(sample.url);
        request.timeout = sample.timeout;
        Exchange(request);

        EXPECT_TRUE(request.IsNetworkError());
        EXPECT_FALSE(request.IsHttpError());
        EXPECT_NE(request.Error().value_or(""), "");
        EXPECT_EQ(request.ResponseCode(), sample.status);
        EXPECT_EQ(request.Data(), sample.data);
    }
}

TEST_F(WebRequestTest, WithoutTheHttpLibraryARequestFailsAndTheNextTriesAgain) {
    HttpServer server(HttpAnswer{.body = "arrived"});
    const std::string path = folder.Write("local.txt", "local").string();
    Global<HttpLibrary>::Get().SetName("libnectra-absent.so.0");

    WebRequest refused(server.Url());
    Exchange(refused);
    EXPECT_TRUE(refused.IsNetworkError());
    EXPECT_THAT(refused.Error(), Optional(HasSubstr("HTTP library cannot be loaded")));
    EXPECT_TRUE(server.Requests().empty());
    WebRequest local(path);
    Exchange(local);
    EXPECT_EQ(local.Data(), "local");

    Global<HttpLibrary>::Get().SetName(HttpLibrary::DefaultName);
    WebRequest sent(server.Url());
    Exchange(sent);
    EXPECT_EQ(sent.Error(), std::nullopt);
    EXPECT_EQ(sent.Data(), "arrived");
}

TEST_F(WebRequestTest, TheTimeOutCountsOnlyIdleTimeAndTheTimeLimitAllOfIt) {
    constexpr auto Timeout = 300ms;
    // A byte at a time, for twice as long as either limit.
    LoopbackServer server([&](Peer& peer) {
        ReadRequest(peer);
        peer.Write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        const auto end = std::chrono::steady_clock::now() + 2 * Timeout;
        while (std::chrono::steady_clock::now() < end) peer.Write("1\r\nx\r\n");
        peer.Write("0\r\n\r\n");
    });
    WebRequest idle(server.Address("http", "/"));
    idle.timeout = Timeout;
    Exchange(idle);
    EXPECT_EQ(idle.Error(), std::nullopt);

    // Bytes as fast as they go, and never an end: the transfer never has to wait for them.
    LoopbackServer flooding([&](Peer& peer) {
        ReadRequest(peer);
        peer.Write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
        for (;;) peer.Write(chunk);
    });
    struct Counting : DownloadHandler {
        bool ReceiveData(std::string_view bytes) override {
            received += bytes.size();
            return true;
        }
        std::size_t received = 0;
    };
    for (const std::string& url : {server.Address("http", "/"), flooding.Address("http", "/")}) {
        WebRequest limited(url);
        const auto counted = std::make_shared<Counting>();
        limited.downloadHandler = counted;
        limited.timeout = Timeout;
        limited.timeLimit = Timeout;
        const auto start = std::chrono::steady_clock::now();
        limited.Send();
        ASSERT_TRUE(WaitFor([&] { return limited.IsDone(); })) << url;
        EXPECT_EQ(limited.Error(), "Request timeout") << url;
        EXPECT_GE(std::chrono::steady_clock::now() - start, Timeout) << url;
        EXPECT_GT(counted->received, 0U) << url;
    }
}

TEST_F(WebRequestTest, ReportsProgressAndEndsAtOnceWhenAbortedOrDropped) {
    HttpServer server({.body = "0123456789", .stallAfter = 5});
    WebRequest aborted(server.Url());
    auto dropped = std::make_unique<WebRequest>(server.Url());
    for (WebRequest* request : {&aborted, dropped.get()}) {
        request->Send();
        ASSERT_TRUE(WaitFor([&] { return !request->IsDone() && request->DownloadProgress() == 0.5F; }));
    }

    const auto start = std::chrono::steady_clock::now();
    aborted.Abort();
    dropped.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 800ms);
    EXPECT_TRUE(aborted.IsDone());
    EXPECT_EQ(aborted.Error(), RequestAborted);
}

TEST_F(WebRequestTest, TheEngineEndsWithoutWaitingForAStalledRequest) {
    HttpServer server({.body = "0123456789", .stallAfter = 5});
    auto request = std::make_shared<WebRequest>(server.Url());
    request->Send();
    ASSERT_TRUE(WaitFor([&] { return !request->IsDone() && request->DownloadProgress() == 0.5F; }));
    const std::weak_ptr<WebRequest> inFlight = request;
    Start(WaitUntilDone(std::move(request)));

    const auto start = std::chrono::steady_clock::now();
    runningEngine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(inFlight.expired());
}

TEST_F(WebRequestTest, AHandlerGetsStatusLengthAndDataInOrderAndMayRefuse) {
    std::string content;
    for (int i = 0; content.size() < 10'000'000; ++i) content += std::to_string(i) + std::string(1000, '.');
    content.resize(10'000'000);
    HttpServer server([&](const ReceivedRequest& request) { return HttpAnswer::Ranged(request, content); });
    const auto download = [&](const std::string& range, std::size_t limit, bool expectFailure) {
        const auto handler = std::make_shared<RecordingHandler>();
        handler->limit = limit;
        WebRequest request(server.Url());
        request.headers.Set("Range", range);
        request.downloadHandler = handler;
        Exchange(request);
        EXPECT_EQ(request.IsNetworkError(), expectFailure);
        return handler;
    };

    const auto whole = download("bytes=1000-", std::string::npos, false);
    EXPECT_EQ(whole->calls, "status 206, length 9999000, data");
    EXPECT_TRUE(whole->data == content.substr(1000));
    EXPECT_LT(download("bytes=0-", 1, true)->data.size(), content.size());
    EXPECT_EQ(download("bytes=10000000-", std::string::npos, true)->calls, "status 416");
}

TEST_F(WebRequestTest, ReadsLocalAddresses) {
    const std::string path = folder.Write("assets/my file.txt", "local").string();
    for (const std::string& url :
         {path, "file://" + path, "jar:file://" + folder.Path().string() + "!/assets/my file.txt"}) {
        WebRequest request(url);
        Exchange(request);
        EXPECT_EQ(request.Error(), std::nullopt) << url;
        EXPECT_EQ(request.Data(), "local") << url;
    }
}

TEST_F(WebRequestTest, RedirectsKeepTheCallersHeadersFromAnotherOrigin) {
    HttpServer other(HttpAnswer{.body = "arrived"});
    HttpServer home([&](const ReceivedRequest& request) {
        return request.target == "/a/first" ? HttpAnswer::Redirect(307, "second")
                                            : HttpAnswer::Redirect(302, other.Url("/third"));
    });
    WebRequest request(home.Url("/a/first"), "POST");
    request.headers = {{"X-Token", "secret"}, {"Range", "bytes=5-"}};
    request.uploadHandler = {"body"};
    Exchange(request);

    EXPECT_EQ(request.Data(), "arrived");
    const ReceivedRequest second = home.Requests().at(1);
    EXPECT_EQ(second.method + " " + second.target + " " + second.body, "POST /a/second body");
    EXPECT_EQ(second.headers.Find("X-Token"), "secret");
    const ReceivedRequest third = other.Requests().at(0);
    EXPECT_EQ(third.method + third.body, "GET");
    EXPECT_EQ(third.headers.Find("X-Token"), std::nullopt);
    EXPECT_EQ(third.headers.Find("Range"), "bytes=5-");
}

TEST_F(WebRequestTest, RefusesUnsafeAndEndlessRedirects) {
    const TestAuthority authority;
    const std::string secret = folder.Write("secret.txt", "secret").string();
    HttpServer plain(HttpAnswer{.body = "secret"});
    const std::pair<std::string, std::string> cases[] = {
        {plain.Url(), "from HTTPS to HTTP"},
        {"file://" + secret, "neither HTTP nor HTTPS"},
        {secret, "limit"},
    };
    for (const auto& [location, error] : cases) {
        HttpServer server(HttpAnswer::Redirect(302, location), ServerTls{authority.Issue()});
        WebRequest request(server.Url());
        request.tls = authority.Trusted();
        Exchange(request);
        EXPECT_THAT(request.Error(), Optional(HasSubstr(error)));
        EXPECT_EQ(request.Data(), "");
    }
    EXPECT_TRUE(plain.Requests().empty());
}

TEST(HttpResponse, StreamsABodyOfUnknownLength) {
    HttpServer server({.body = "0123456789", .chunked = true});
    HttpResponse response = HttpResponse::Fetch({.url = server.Url()});
    EXPECT_EQ(response.Head().contentLength, std::nullopt);

    char first[3];
    ASSERT_EQ(response.Read(first), 3U);
    EXPECT_EQ(std::string(first, 3) + response.ReadToEnd(), "0123456789");
}

TEST(HttpResponse, GivesTheHeadWithoutTheBodyAndAStopEndsTheRead) {
    HttpServer server({.body = "0123456789", .stallAfter = 0});
    std::stop_source stop;
    HttpResponse response = HttpResponse::Fetch({.url = server.Url()}, stop.get_token());
    EXPECT_EQ(response.Head().contentLength, 10);

    const std::jthread reader([&] { EXPECT_THROW(response.ReadToEnd(), WebException); });
    stop.request_stop();
}

}  // namespace
}  // namespace kvr::engine
