/*
 * Downloads from a local server into a stream that already holds 1000 bytes, and checks how much
 * was appended, whether the command succeeded and how it failed. The tests drive the command
 * themselves by calling MoveNext until it returns false, while the writing goes on in another
 * thread. Answers that are cut, stalled or chunked, and certificates of several kinds, bring about
 * the different endings.
 */
#include <atomic>
#include <sstream>

#include "net/http/http_web_request_command.h"
#include "support/engine/http_server.h"
#include "support/logged.h"
#include "support/net/session_test.h"

namespace kvr::testing {
namespace {

using namespace net;

class StreamDownload : public SessionTest {
protected:
    std::shared_ptr<HttpWebRequestCommand> Download(const HttpServer& server, CertificateValidator validator = {}) {
        file = std::make_shared<std::ostringstream>();
        *file << std::string(1000, 'a');
        const auto toFile = [file = file](engine::HttpResponse&, int) { return file; };
        return std::make_shared<HttpWebRequestCommand>(server.Url(), toFile, nullptr, std::move(validator), 500);
    }

    static void Finish(commands::Command& command) {
        while (command.MoveNext()) std::this_thread::yield();
    }

    const std::string body = std::string(3000, 'b');
    std::shared_ptr<std::ostringstream> file;
};

TEST_F(StreamDownload, SucceedsOnlyWithTheWholeBody) {
    const struct {
        HttpAnswer answer;
        std::size_t copied;
        bool succeeded;
        // Separate from succeeded, because two failures leave no exception: status 304, and a body
        // of known length that breaks off.
        bool threw;
    } cases[] = {
        {{.body = body}, 3000, true, false},
        {{}, 0, true, false},
        {{.body = body, .chunked = true}, 3000, true, false},
        {{.body = body, .cutAfter = 2000}, 2000, false, false},
        {{.body = body, .chunked = true, .cutAfter = 2000}, 2000, false, true},
        {{.status = 304}, 0, false, false},
        {{.status = 404, .body = body}, 0, false, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        const HttpServer server(row.answer);
        const auto download = Download(server);
        Finish(*download);
        EXPECT_EQ(file->str().size(), 1000 + row.copied);
        EXPECT_EQ(download->Succeeded(), row.succeeded);
        EXPECT_EQ(download->Progress() == 1, row.succeeded);
        EXPECT_EQ(download->Exception() != nullptr, row.threw);
        EXPECT_EQ(download->StatusCode(), row.answer.status);
    }
}

TEST_F(StreamDownload, CountsWhatWasThereAsProgressAndCanBeInterrupted) {
    // The 1000 bytes already there count on both sides: (1000 + 1000) / (1000 + 3000) = 0.5, which
    // a float holds exactly.
    const HttpServer server(HttpAnswer{.body = body, .stallAfter = 1000});
    const auto download = Download(server);
    while (download->MoveNext() && download->Progress() != 0.5f) std::this_thread::yield();
    download->Interrupted();
    Finish(*download);
    EXPECT_EQ(download->Progress(), 0.5f);
    EXPECT_FALSE(download->Succeeded());
}

/// Holds the writer at its `full`th byte until it is let go.
class HoldingBuffer : public std::stringbuf {
public:
    explicit HoldingBuffer(std::size_t full) : full(full) {}

    // Set by one thread and read by the other: the writer reports reached, the test grants
    // released.
    std::atomic<bool> reached = false, released = false;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const std::streamsize written = std::stringbuf::xsputn(text, count);
        // The size includes the 1000 bytes that the test writes first, on its own thread. With
        // full at 4000 those pass straight through; holding them would block the test before it
        // could set released.
        if (view().size() < full) return written;
        reached = true;
        while (!released) std::this_thread::yield();
        return written;
    }

private:
    const std::size_t full;
};

// Once the buffer has 4000 bytes, all the content is there in both cases. A known length proves
// that by itself, but a chunked body needs its closing chunk as well, so an interrupted one does
// not count as whole.
TEST_F(StreamDownload, AnInterruptionAfterTheLastBlockSpoilsOnlyABodyOfUnknownLength) {
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked);
        const HttpServer server(HttpAnswer{.body = body, .chunked = chunked});
        HoldingBuffer buffer(4000);
        const auto destination = std::make_shared<std::ostream>(&buffer);
        *destination << std::string(1000, 'a');
        const auto toFile = [destination](engine::HttpResponse&, int) { return destination; };
        const auto download =
            std::make_shared<HttpWebRequestCommand>(server.Url(), toFile, nullptr, CertificateValidator(), 500);
        while (download->MoveNext() && !buffer.reached) std::this_thread::yield();
        // Must come before the release, or the writer could finish first and the interruption
        // would come too late.
        download->Interrupted();
        buffer.released = true;
        Finish(*download);
        EXPECT_EQ(buffer.view().size(), 4000u);
        EXPECT_EQ(download->Succeeded(), !chunked);
        EXPECT_EQ(download->Progress() == 1, !chunked);
        EXPECT_FALSE(download->Exception());
    }
}

TEST_F(StreamDownload, TheValidatorDecidesWhichServersAreTrusted) {
    const Identity own = SelfSigned();
    const Identity expired = SelfSigned({.expired = true});
    const Identity misnamed = SelfSigned({.name = "other.invalid"});
    // A pinned list accepts its own certificate in spite of the wrong name, and refuses a
    // self-signed one that is not in it.
    const CertificateValidator pinned(std::vector{misnamed.certificate});
    const CertificateValidator selfSigned(std::nullopt, true, false);
    // Differs from selfSigned in the last flag alone, which lets the expired certificate through,
    // but neither the wrong name nor the one issued by an authority.
    const CertificateValidator lenient(std::nullopt, true, true);
    const std::tuple<Identity, CertificateValidator, bool> cases[] = {
        {own, {}, false},         {own, selfSigned, true},    {expired, selfSigned, false},
        {expired, lenient, true}, {misnamed, lenient, false}, {TestAuthority().Issue(), lenient, false},
        {misnamed, pinned, true}, {own, pinned, false},
    };
    for (const auto& row : cases) {
        const auto& [identity, validator, trusted] = row;
        const HttpServer server(HttpAnswer{.body = body}, ServerTls{identity});
        const auto download = Download(server, validator);
        Finish(*download);
        EXPECT_EQ(download->Succeeded(), trusted) << &row - cases;
    }
    EXPECT_EQ(Logged::Take("Failing certificate validation due to"), 3);
}

}  // namespace
}  // namespace kvr::testing
