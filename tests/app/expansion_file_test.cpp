/*
 * Runs the check, the download, their retrying forms and the combined install of an expansion file
 * against loopback servers, then the screen that drives them, and judges each by its code, its
 * callbacks and the bytes left on disk. Servers and tests share one 10000-byte body, so a local
 * file counts as short, too long, damaged or sound by comparison with it. The fixture points a
 * fake device at a temporary folder, and tests change that device's storage, permission and
 * network to provoke failures. Commands are built, run to their end and only then asked for their
 * result, except where a half-sent answer holds one in mid-transfer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

#include <fmt/core.h>

#include "app/expansion/assert_obb.h"
#include "app/expansion/boardgames_obb_behaviour.h"
#include "app/expansion/download_obb.h"
#include "app/expansion/obb.h"
#include "app/expansion/obb_errors.h"
#include "app/expansion/retrying_obb_commands.h"
#include "commands/runners/command_util.h"
#include "engine/assets/scenes.h"
#include "engine/base/global.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"
#include "engine/files/files.h"
#include "engine/types/type_registry.h"
#include "support/app/app_test.h"
#include "support/engine/http_server.h"
#include "support/engine/test_authority.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;

using namespace DownloadObbErrorCodes;
using namespace AssertObbErrorCodes;
using std::make_shared;

// The two letters meet at byte 6000, not in the middle, so the first 5000 bytes written twice give
// 10000 bytes of 'a': the right length with the wrong checksum. A test for damage needs exactly
// that, as a length check alone cannot see it.
const std::string content = std::string(6000, 'a') + std::string(4000, 'b');
const std::string half = content.substr(0, 5000);

HttpAnswer withChecksum(HttpAnswer answer) {
    // The checksum stands among other attributes, with its key in capitals. HalfwayServer sends it
    // alone and in small letters, so between them the tests cover both spellings.
    answer.headers.Set("x-amz-meta-s3cmd-attrs", "uid:1/MD5:" + ToHex(Md5(content)) + "/mode:33188");
    return answer;
}

// Honours a Range header: a client that holds 5000 bytes gets the other 5000. The checksum is
// still that of the whole body, so it can be compared only after the parts are joined.
HttpAnswer assetServer(const ReceivedRequest& request) {
    return withChecksum(HttpAnswer::Ranged(request, content));
}

/// Sends the head and the first half of the file, and the rest once the test lets it.
class HalfwayServer {
public:
    explicit HalfwayServer(bool checksum) : checksum(checksum) {}
    // The destructor's body runs before the members are destroyed, so a serve that still waits
    // sees the release within about 10 ms instead of holding up the end of the test.
    ~HalfwayServer() { Release(); }

    std::string Url() const { return server.Address("http", "/main.obb"); }
    void Release() { released = true; }

private:
    void serve(Peer& peer) const {
        ReadRequest(peer);
        // The attribute line brings its own line break. Without it the format below leaves just
        // the empty line that ends the head, so both variants are well-formed.
        const std::string attributes = checksum ? "x-amz-meta-s3cmd-attrs: md5:" + ToHex(Md5(content)) + "\r\n" : "";
        peer.Write(fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n{}\r\n", content.size(), attributes));
        peer.Write(half);
        // Gives up after 1000 waits of 10 ms, some 10 s, and then sends the rest anyway, so a test
        // that fails before its release does not hang.
        for (int waits = 0; !released && waits < 1000; ++waits)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        peer.Write(content.substr(half.size()));
    }

    bool checksum;
    std::atomic<bool> released = false;
    // Declared last on purpose: members are initialised in order of declaration, and serve reads
    // checksum and released, which must exist before a connection can arrive. Destruction goes the
    // other way round, so the server goes first.
    LoopbackServer server{[this](Peer& peer) { serve(peer); }};
};

class ExpansionFileTest : public AppTest {
public:
    void SetUp() override {
        Launch();
        // Only the path is set. Tests that start without a local file create the folder
        // themselves, the others get it through SetFile.
        device->phone.expansionFolder = file.parent_path();
    }
    /// Most failures are also logged.
    void TearDown() override { Logged::TakeAll(); }

    // An empty string leaves a file of length zero, which is not the same as no file: File tells
    // them apart as "" and "absent".
    void SetFile(const std::string& bytes) const { folder.Write("obb" / file.filename(), bytes); }
    std::string File() const { return std::filesystem::exists(file) ? Files::ReadAll(file) : "absent"; }

    // Runs the command to its end before reading the status, which a check refuses to give before
    // it has run. The expectation is not an ASSERT because those return void and cannot stand in a
    // function that returns an int.
    int CodeOf(const commands::FailableCommandPtr& command) {
        EXPECT_TRUE(RunToEnd(command));
        return command->Status().Code;
    }
    // Builds a new command for each call, so a later download can know of an earlier one only
    // through the bytes left in the file.
    int Download(const HttpServer& server) {
        return CodeOf(make_shared<DownloadObbRepeatableCommandV2>(ObbPaths{server.Url(), file}, true));
    }

    const std::filesystem::path file = folder.Path() / "obb/main.81.app.playden.nectra.obb";
};

TEST_F(ExpansionFileTest, TheCheckTellsWhatIsWrongAndDeletesOnlyAnOversizedFile) {
    const HttpAnswer sound = withChecksum({.body = content});
    // Against 10000 remote bytes, 5000 local ones are partial and 10001 too large. 10000 wrong
    // ones are a mismatch, but pass when the server names no checksum. A refused request gives
    // 1,000,000 plus the HTTP status, so 403 becomes 1'000'403, and a chunked answer, which
    // carries no length to compare, gives -1.
    const struct {
        std::string local;
        HttpAnswer answer;
        int code;
    } cases[] = {{content, sound, 0},
                 {"", sound, LOCAL_OBB_DOES_NOT_EXIST},
                 {half, sound, LOCAL_OBB_PARTIAL_DOWNLOAD},
                 {content + "!", sound, LOCAL_OBB_TOO_LARGE},
                 {half + half, sound, LOCAL_OBB_CHECKSUM_MISMATCH},
                 {half + half, {.body = content}, 0},
                 {content, {.status = 403}, 1'000'403},
                 {content, {.body = content, .chunked = true}, -1}};
    for (const auto& [local, answer, code] : cases) {
        const HttpServer server(answer);
        SetFile(local);
        const auto check = make_shared<AssertObbRepeatableCommand>(ObbPaths{server.Url(), file}, TlsOptions(), true);
        // Asking before the run is an error of the caller and throws, whereas Progress may be read
        // at any time and starts at 0.
        EXPECT_THROW(check->Status(), InvalidOperationException);
        EXPECT_EQ(check->Progress(), 0);
        EXPECT_EQ(CodeOf(check), code);
        EXPECT_EQ(check->Progress(), 1) << "a check that has ended is done with, whatever it found";
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both strings of up to 10001
        // characters when they differ.
        EXPECT_TRUE(File() == (code == LOCAL_OBB_TOO_LARGE ? "absent" : local)) << code;
    }
}

TEST_F(ExpansionFileTest, ARemoteFileOfTwoGigabytesOrMoreIsAnErrorOfTheCheckThatDeletesNothing) {
    // The limit is the largest int, 2147483647. One byte more, 2147483648, is refused outright,
    // while the limit itself is still compared, and the 10000 local bytes then count as a partial
    // download. The 1 is widened before the shift because the result does not fit an int.
    const struct {
        std::int64_t length;
        int code;
    } cases[] = {{std::int64_t{1} << 31, core::CoreErrors::UNEXPECTED_EXCEPTION},
                 {(std::int64_t{1} << 31) - 1, LOCAL_OBB_PARTIAL_DOWNLOAD}};
    for (const auto& [length, code] : cases) {
        LoopbackServer server([length](Peer& peer) {
            ReadRequest(peer);
            peer.Write(fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n", length));
            // No byte of the announced body is sent, so the check has to decide from the head
            // alone.
            peer.Stall();
        });
        SetFile(content);
        const auto check = make_shared<AssertObbRepeatableCommand>(ObbPaths{server.Address("http", "/main.obb"), file},
                                                                   TlsOptions(), true);
        EXPECT_EQ(CodeOf(check), code) << length;
        EXPECT_TRUE(File() == content) << length;
        // The length just within the limit is an ordinary finding, with no log entry or exception
        // to look at.
        if (code == LOCAL_OBB_PARTIAL_DOWNLOAD) continue;
        EXPECT_EQ(Logged::Take("Assert OBB Web Response Failed Unexpectedly"), 1);
        // Has to stop the test when there is no exception, because rethrowing a null exception
        // pointer is undefined behaviour.
        ASSERT_TRUE(check->Status().Exception);
        try {
            std::rethrow_exception(check->Status().Exception);
        } catch (const InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), "ContentLength > int.maxValue is not supported");
        }
    }
}

TEST_F(ExpansionFileTest, ACheckWhoseServerTricklesItsAnswerEndsAtItsTimeOut) {
    // A line of the head every second: the exchange never stands still, but the whole of it is bounded all the same.
    // Takes some 30 s of real time, the check's time-out.
    LoopbackServer server([](Peer& peer) {
        ReadRequest(peer);
        peer.Write(fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n", content.size()));
        // Sixty lines at one a second outlast both the check's time-out and the 45 s the loop
        // below allows. The empty line that would end the head is not sent, so the check cannot
        // finish by getting its answer.
        for (int sent = 0; sent < 60; ++sent) {
            peer.Write(fmt::format("X-Slow-{}: a\r\n", sent));
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    SetFile(content);
    const auto check = make_shared<AssertObbRepeatableCommand>(ObbPaths{server.Address("http", "/main.obb"), file},
                                                               TlsOptions(), true);
    const auto start = std::chrono::steady_clock::now();
    const RoutineHandle running = commands::CommandUtil::Execute(check);
    // Steps the engine by hand with a limit of its own, so a check that ignored its time-out would
    // fail the assertion below and not hang the run.
    while (!running->IsDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(45)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        runningEngine->Step(0);
    }
    ASSERT_TRUE(running->IsDone()) << "still waiting for the head";
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the check was not ended early by some other error, the upper one
    // that the trickle did not prolong it.
    EXPECT_GE(took, AssertObbRepeatableCommand::TIMEOUT);
    EXPECT_LT(took, AssertObbRepeatableCommand::TIMEOUT + std::chrono::seconds(5));
    EXPECT_EQ(check->Status().Code, core::CoreErrors::UNEXPECTED_EXCEPTION);
    EXPECT_EQ(Logged::Take("Assert OBB Web Response Failed Unexpectedly"), 1);
    EXPECT_TRUE(File() == content) << "a check without an answer deletes nothing";
}

TEST_F(ExpansionFileTest, AFileThatCannotBeReadIsLoggedAndPassesItsChecksum) {
    // The platform mounts the file whether or not the app may read it, and its length has been checked already.
    EXPECT_EQ(CodeOf(make_shared<ValidateObbChecksum>(std::vector{"md5:" + ToHex(Md5(""))}, file)), 0);
    // No file was written in this test, so the read fails; as the code is 0, the log entry is the
    // only sign of it.
    EXPECT_EQ(Logged::Take("Could not read"), 1);
}

TEST_F(ExpansionFileTest, ADownloadAsksForTheWholeFileWhenThereIsNothingToResumeAndResumesAfterACut) {
    Files::CreateFolder(file.parent_path());
    // Covers no file at all and then an empty one. Both must ask without a Range header, as
    // neither holds a byte to go on from.
    for (const bool empty : {false, true}) {
        std::filesystem::remove(file);
        if (empty) SetFile("");
        const HttpServer cutting(HttpAnswer{.body = content, .cutAfter = 5000});
        EXPECT_NE(Download(cutting), 0);
        EXPECT_EQ(cutting.Requests().at(0).headers.Find("Range"), std::nullopt) << empty;
    }
    // The last cut download left its 5000 bytes in place, and this one goes on from them: the
    // range starts at 5000, the first byte that is still lacking.
    const HttpServer server(assetServer);
    EXPECT_EQ(Download(server), 0);
    EXPECT_EQ(server.Requests().at(0).headers.Find("Range"), "bytes=5000-");
    EXPECT_TRUE(File() == content);
}

TEST_F(ExpansionFileTest, ADownloadThatOutlastsItsTimeOutIsCutAndTheNextRunResumesIt) {
    // The first answer trickles for longer than a request may take; the second sends the rest at once. Takes some
    // 30 s of real time, the request's time-out.
    std::atomic<int> requests = 0;
    std::string resumedFrom;
    // The first request gets 10 bytes every 50 ms, so the full 10000 would take 1000 writes and at
    // least 50 s, well past the 30 s limit. Later requests get what they ask for in one piece. The
    // range is noted before the answer is sent, and the test reads it only after the download has
    // ended.
    LoopbackServer server([&](Peer& peer) {
        const ReceivedRequest request = ReadRequest(peer);
        if (++requests > 1) {
            resumedFrom = request.headers.Find("Range").value_or("");
            const HttpAnswer rest = HttpAnswer::Ranged(request, content);
            peer.Write(fmt::format("HTTP/1.1 {} OK\r\nContent-Length: {}\r\n\r\n", rest.status, rest.body.size()));
            peer.Write(rest.body);
            return;
        }
        peer.Write(fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n", content.size()));
        for (std::size_t sent = 0; sent < content.size(); sent += 10) {
            peer.Write(content.substr(sent, 10));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    std::vector<int> heard;
    // With a threshold of 1 the very first failure is already heard, so the callback gets the
    // network error of the cut attempt and then the 0 of the resumed one.
    const auto download = make_shared<DownloadObbCommand>(
        ObbRetryOptions{.paths = {server.Address("http", "/main.obb"), file},
                        .retryThreshold = 1,
                        .retryCallback = [&](const core::ErrorInfo& status) { heard.push_back(status.Code); },
                        .validateChecksum = false});
    SetFile("");
    const auto start = std::chrono::steady_clock::now();
    const RoutineHandle running = commands::CommandUtil::Execute(download);
    while (!running->IsDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(50)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        runningEngine->Step(0);
    }
    ASSERT_TRUE(running->IsDone());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(download->Status().Code, 0);
    EXPECT_THAT(heard, ElementsAre(net::KvrWebRequestCommand::ErrorCodes::NetworkError, 0));
    EXPECT_EQ(requests, 2);
    // How far the first attempt came depends on timing, so only a start above zero is required.
    EXPECT_THAT(resumedFrom, MatchesRegex("bytes=[1-9][0-9]*-")) << "what the cut request wrote stays";
    EXPECT_TRUE(File() == content);
}

TEST_F(ExpansionFileTest, OnlyTheFileItselfIsEverWritten) {
    // Every case starts from 5000 local bytes. A full 200 answer replaces them and is not
    // appended, even if it is empty. The bodies of a 503 and a 202 are not written, so an error
    // page cannot end up in the file. A 206 is appended: 5000 and 5000 wrong bytes make the right
    // length, fail the checksum and stay on disk.
    const struct {
        HttpAnswer answer;
        int code;
        std::string afterwards;
    } cases[] = {{withChecksum({.body = content}), 0, content},
                 {{}, 0, ""},
                 {{.status = 503, .body = "<html>"}, 1'000'503, half},
                 {{.status = 202, .body = "later"}, DOWNLOAD_INCOMPLETE, half},
                 {withChecksum({.status = 206, .body = half}), LOCAL_OBB_CHECKSUM_MISMATCH, half + half}};
    for (const auto& [answer, code, afterwards] : cases) {
        SetFile(half);
        EXPECT_EQ(Download(HttpServer(answer)), code);
        EXPECT_TRUE(File() == afterwards) << code;
    }
}

TEST_F(ExpansionFileTest, ADeviceThatIsNotReadyKeepsWhatItHas) {
    const HttpServer server(assetServer);
    SetFile(half);
    // With 5000 of the 10000 bytes present, 5000 are still needed, so 4999 free bytes are one too
    // few.
    device->phone.freeStorageBytes = 4999;
    EXPECT_EQ(Download(server), STORAGE_INSUFFICIENT);
    // The faults pile up, as none is undone before the next. Each new code therefore also shows
    // which test comes first: the connection before the mounted storage, and that before the free
    // space.
    device->phone.storageMounted = false;
    EXPECT_EQ(Download(server), EXTERNAL_STORAGE_NOT_AVAILABLE);
    device->reachability = NetworkReachability::NotReachable;
    EXPECT_EQ(Download(server), NO_INTERNET_CONNECTION);
    EXPECT_TRUE(File() == half);
}

TEST_F(ExpansionFileTest, AStorageThatCannotTellIsLoggedAndCountsAsUnlimited) {
    const HttpServer server(assetServer);
    SetFile(half);
    // Unmounted storage alone stops a download with an error; when the storage also gives no
    // answer, the download goes ahead.
    device->phone.storageMounted = false;
    device->phone.storageSilent = true;
    EXPECT_EQ(Download(server), 0);
    EXPECT_TRUE(File() == content);
    EXPECT_EQ(Logged::Take("does not answer"), 1);
}

TEST_F(ExpansionFileTest, OnlyTheOlderDownloadCallsABrokenTransferIncompleteAndBothFailOnAFileTooLongToResume) {
    const HttpServer cutting(HttpAnswer{.body = content, .cutAfter = 5000});
    const ObbPaths paths{cutting.Url(), file};
    SetFile("");
    EXPECT_EQ(CodeOf(make_shared<DownloadObbRepeatableCommand>(paths, TlsOptions{}, true)), DOWNLOAD_INCOMPLETE);
    // Drops the 5000 bytes the first command wrote, so that the second starts from nothing too and
    // meets the same cut.
    SetFile("");
    const int broken = CodeOf(make_shared<DownloadObbRepeatableCommandV2>(paths, true));
    EXPECT_THAT(broken, AllOf(Ne(DOWNLOAD_INCOMPLETE), Ne(core::CoreErrors::UNEXPECTED_EXCEPTION), Ne(0)))
        << "the network's own code";

    const commands::FailableCommandPtr commands[] = {
        make_shared<DownloadObbRepeatableCommand>(paths, TlsOptions{}, true),
        make_shared<DownloadObbRepeatableCommandV2>(paths, true)};
    for (const auto& command : commands) {
        SetFile("");
        // Grows the file to 2147483648 bytes, one more than an int can hold, without writing any
        // data from the test. The start of a resumed transfer would have to be that number.
        std::filesystem::resize_file(file, std::uintmax_t{1} << 31);
        EXPECT_EQ(CodeOf(command), core::CoreErrors::UNEXPECTED_EXCEPTION);
        EXPECT_THROW(std::rethrow_exception(command->Status().Exception), InvalidOperationException);
    }
    // Both requests come from the two broken transfers above.
    EXPECT_EQ(cutting.Requests().size(), 2U) << "a file too long to resume asks for nothing";
    // Shrinks the file again, so that its 2 GB do not stay behind until the folder is cleaned up.
    SetFile("");
}

TEST_F(ExpansionFileTest, EveryRequestJudgesTheServersCertificateAsItsCallerAsked) {
    const TestAuthority authority;
    const HttpServer server(assetServer, ServerTls{.identity = authority.Issue()});
    const ObbPaths paths{server.Url(), file};
    // Default options judge by the authorities the system knows, and the one made for this test is
    // not among them.
    const TlsOptions refusing = {};
    const struct {
        std::string local;
        // A factory and not a finished command, because each kind is run twice, with different
        // options and from a fresh state.
        std::function<commands::FailableCommandPtr(const TlsOptions&)> make;
    } commands[] = {
        {content, [&](const TlsOptions& tls) { return make_shared<AssertObbRepeatableCommand>(paths, tls, true); }},
        {"", [&](const TlsOptions& tls) { return make_shared<DownloadObbRepeatableCommandV2>(paths, true, tls); }},
        {"", [&](const TlsOptions& tls) { return make_shared<DownloadObbRepeatableCommand>(paths, tls, true); }}};
    for (const auto& [local, make] : commands) {
        SetFile(local);
        EXPECT_NE(CodeOf(make(refusing)), 0) << "an authority that no system trusts";
        // A refused handshake must leave the local file as it was: the sound file is not deleted
        // and the empty one gets no bytes.
        EXPECT_TRUE(File() == local);
        EXPECT_EQ(CodeOf(make(authority.Trusted())), 0);
        EXPECT_TRUE(File() == content);
    }
    EXPECT_EQ(server.Requests().size(), 3U) << "only the trusting requests got through";
}

TEST_F(ExpansionFileTest, RetriedDownloadsWaitAFrameOnlyOnceTheThresholdIsReached) {
    device->reachability = NetworkReachability::NotReachable;
    std::vector<int> heard;
    // The host lies under the reserved name .invalid, which does not resolve, so an attempt that
    // got past the device's state could not succeed by accident.
    const auto download = [&](int threshold) {
        return make_shared<DownloadObbCommand>(
            ObbRetryOptions{.paths = {"http://obb.invalid/main.obb", file},
                            .retryThreshold = threshold,
                            .retryCallback = [&](const core::ErrorInfo& status) { heard.push_back(status.Code); }});
    };
    const RoutineHandle running = commands::CommandUtil::Execute(download(3));
    EXPECT_THAT(heard, IsEmpty()) << "three attempts in the first frame, then a frame's wait";
    // From the third attempt on, a frame's wait comes before the callback, so three more frames
    // bring three calls.
    Step(3);
    EXPECT_THAT(heard, ElementsAre(NO_INTERNET_CONNECTION, NO_INTERNET_CONNECTION, NO_INTERNET_CONNECTION));
    // A missing connection is retried and does not end the command. Left running, it could go on
    // adding to heard, which the next part shares.
    running->Stop();

    // An attempt that rules out downloading ends it, and is heard for that: at once below the threshold, and at it
    // after the frame's wait and the threshold's own call, so twice.
    device->reachability = NetworkReachability::LocalNetwork;
    device->phone.storageMounted = false;
    for (const int threshold : {3, 1}) {
        heard.clear();
        const RoutineHandle ruledOut = commands::CommandUtil::Execute(download(threshold));
        const bool atThreshold = threshold == 1;
        EXPECT_EQ(ruledOut->IsDone(), !atThreshold) << threshold;
        EXPECT_THAT(heard, SizeIs(atThreshold ? 0 : 1)) << threshold;
        Step();
        EXPECT_TRUE(ruledOut->IsDone()) << threshold;
        // Each also holds for an empty list, so the size below is needed to show that the callback
        // was called at all.
        EXPECT_THAT(heard, Each(EXTERNAL_STORAGE_NOT_AVAILABLE)) << threshold;
        EXPECT_THAT(heard, SizeIs(atThreshold ? 2 : 1)) << threshold;
    }
}

TEST_F(ExpansionFileTest, RetriedChecksAreHeardOnceTheThresholdIsReachedAndTheThresholdIsAtMostTen) {
    // Eleven failed checks, then a sound one.
    const struct {
        // A failure is heard if its number is at least the threshold. With 11 failures a threshold
        // of 3 lets numbers 3 to 11 through, which is 9, and 10 lets through two. A threshold of
        // 50 is held down to 10 and gives two as well, while 0 hides none.
        int threshold;
        std::size_t failuresHeard;
    } cases[] = {{0, 11}, {3, 9}, {10, 2}, {50, 2}};
    SetFile(content);
    for (const auto& [threshold, failuresHeard] : cases) {
        std::atomic<int> requests = 0;
        const HttpServer server([&](const ReceivedRequest& request) {
            return ++requests > 11 ? assetServer(request) : HttpAnswer{.status = 500};
        });
        std::vector<int> heard;
        const auto check = make_shared<AssertObbCommand>(
            ObbRetryOptions{.paths = {server.Url(), file},
                            .retryThreshold = threshold,
                            .retryCallback = [&](const core::ErrorInfo& status) { heard.push_back(status.Code); }});
        EXPECT_EQ(CodeOf(check), 0) << threshold;
        std::vector<int> expected(failuresHeard, 1'000'500);
        // The success on the twelfth request is heard as well, with code 0.
        expected.push_back(0);
        EXPECT_EQ(heard, expected) << threshold;
        EXPECT_EQ(requests, 12) << threshold;
    }
}

TEST_F(ExpansionFileTest, ARetriedDownloadsProgressTellsOfARiseAndOfEachReadingOnceItHasSucceeded) {
    Files::CreateFolder(file.parent_path());
    HalfwayServer server(false);
    std::vector<int> heard;
    const auto download = make_shared<DownloadObbCommand>(ObbRetryOptions{
        .paths = {server.Url(), file}, .retryThreshold = 10, .retryCallback = [&](const core::ErrorInfo& status) {
            heard.push_back(status.Code);
        }});
    EXPECT_EQ(download->Progress(), 0);
    const RoutineHandle running = commands::CommandUtil::Execute(download);
    ASSERT_TRUE(WaitFor([&] { return download->Progress() >= 0.5F; }));
    // The threshold of 10 has not been reached by any failed attempt, yet the callback has been
    // called: a rise in progress is reported separately, with code 0.
    EXPECT_THAT(heard, AllOf(Not(IsEmpty()), Each(0)));
    const std::size_t rises = heard.size();
    Step(3);
    EXPECT_EQ(download->Progress(), 0.5F);
    EXPECT_EQ(heard.size(), rises) << "a progress that stands still is not told of";

    server.Release();
    ASSERT_TRUE(WaitFor([&] { return running->IsDone(); }));
    // Reading Progress has a side effect. Once the download has succeeded, each reading calls the
    // callback, so the two below give exactly two zeros.
    heard.clear();
    EXPECT_EQ(download->Progress(), 1);
    EXPECT_EQ(download->Progress(), 1);
    EXPECT_THAT(heard, ElementsAre(0, 0));
}

TEST_F(ExpansionFileTest, AFolderOutOfReachAsksForThePermissionUnlessItIsARetry) {
    // The parent of the folder is a plain file, so the folder cannot be created, whatever the
    // permission says.
    device->phone.expansionFolder = folder.Write("plain", "file") / "obb";
    for (const bool isRetry : {true, false}) {
        device->phone.storagePermission = false;
        const auto found = Obb::InitObbPath(isRetry);
        ASSERT_TRUE(found.IsCompleted()) << "a permission granted at once is not waited for";
        EXPECT_EQ(found.Result(), std::nullopt);
        // The first call on a folder asks for the permission and, as the device grants it at once,
        // tries again in vain. A call that is itself the retry does not ask, so the permission
        // stays off.
        EXPECT_EQ(device->phone.storagePermission, !isRetry) << isRetry;
        EXPECT_EQ(Logged::Take("plain"), 1) << "the failed retry";
    }
}

TEST_F(ExpansionFileTest, AFolderOutOfReachIsFoundOnceThePermissionIsGrantedWhileFramesGoOn) {
    device->phone.expansionFolder = folder.Write("plain", "file") / "obb";
    device->phone.storagePermission = false;
    device->phone.grantsStoragePermission = false;
    const auto found = Obb::InitObbPath();
    StepFor(2);
    EXPECT_FALSE(found.IsCompleted()) << "the player has not answered";
    EXPECT_EQ(device->phone.storagePermissionRequests, 1);

    // Swaps in a folder that can be created while the request is still open. The path found at the
    // end is this one, so the second try reads the device's folder anew and does not keep the old
    // one.
    const auto granted = folder.Path() / "granted/obb";
    device->phone.expansionFolder = granted;
    device->phone.storagePermission = true;
    StepFor(0.15F);
    ASSERT_TRUE(found.IsCompleted());
    EXPECT_EQ(found.Result(), granted);
    EXPECT_TRUE(std::filesystem::is_directory(granted));
    // The first failure is not logged, because the retry after it succeeded.
    EXPECT_EQ(Logged::Take("plain"), 0);
}

TEST_F(ExpansionFileTest, ADownloadHasASpeedOnlyWhileItRunsAndVerifiesOnlyOnceTheChecksumStepBegins) {
    Files::CreateFolder(file.parent_path());
    for (const bool checksum : {false, true}) {
        HalfwayServer server(checksum);
        const auto download = make_shared<DownloadObbRepeatableCommandV2>(ObbPaths{server.Url(), file}, true);
        EXPECT_EQ(download->AverageBytesReadPerSecond(), 0);
        const RoutineHandle running = commands::CommandUtil::Execute(download);
        ASSERT_TRUE(WaitFor([&] { return download->DownloadProgress() >= 0.5F; }));
        EXPECT_EQ(download->DownloadProgress(), 0.5F);
        EXPECT_GT(download->AverageBytesReadPerSecond(), 0);
        EXPECT_FALSE(download->Verifying());
        EXPECT_EQ(download->VerifyProgress(), 0);
        // Unlike the check, a download has a status while it runs: until the end it counts as
        // incomplete.
        EXPECT_EQ(download->Status().Code, DOWNLOAD_INCOMPLETE);

        server.Release();
        ASSERT_TRUE(WaitFor([&] { return running->IsDone(); }));
        EXPECT_EQ(download->Status().Code, 0);
        EXPECT_EQ(download->AverageBytesReadPerSecond(), 0) << "a transfer that has ended has no speed";
        // Whether there is a checksum step depends on the server having sent a checksum. Without
        // one the download succeeds and its verification stays at 0.
        EXPECT_EQ(download->Verifying(), checksum);
        EXPECT_EQ(download->VerifyProgress(), checksum ? 1 : 0);
        // Otherwise the next round would find all 10000 bytes in place and have nothing to fetch
        // from its own server.
        std::filesystem::remove(file);
    }
}

TEST_F(ExpansionFileTest, TheInstallTellsThatItChecksAndThenThatItDownloadsAndShowsTheDownloadsProgress) {
    Files::CreateFolder(file.parent_path());
    HalfwayServer server(true);
    std::vector<bool> downloading;
    const auto install = make_shared<AssertOrDownloadObbCommand>(ObbRetryOptions{.paths = {server.Url(), file}},
                                                                 [&](bool value) { downloading.push_back(value); });
    EXPECT_EQ(install->Progress(), 0);
    const RoutineHandle running = commands::CommandUtil::Execute(install);
    ASSERT_TRUE(WaitFor([&] { return install->Progress() >= 0.5F; }));
    EXPECT_EQ(install->Progress(), 0.5F);
    // The callback gets false when the check begins and true when the download takes over, so the
    // screen can name the step before any progress shows.
    EXPECT_THAT(downloading, ElementsAre(false, true)) << "told before the download's first byte";

    server.Release();
    ASSERT_TRUE(WaitFor([&] { return running->IsDone(); }));
    EXPECT_EQ(install->Status().Code, 0);
    EXPECT_EQ(install->Progress(), 1);
    EXPECT_TRUE(File() == content);
}

TEST_F(ExpansionFileTest, AnInstallStartedAfreshKeepsTheSettingsAndDeletesTheFileOnlyWhenAsked) {
    const HttpServer server(assetServer);
    std::vector<bool> downloading;
    // This one is never run. It only lends its paths and callback to the commands built from it.
    const AssertOrDownloadObbCommand first(ObbRetryOptions{.paths = {server.Url(), file}},
                                           [&](bool value) { downloading.push_back(value); });
    for (const bool deleteLocalFile : {false, true}) {
        SetFile(content);
        downloading.clear();
        const auto again = make_shared<AssertOrDownloadObbCommand>(first, deleteLocalFile);
        // The file is already gone here, before the new command has run: the constructor deletes
        // it.
        EXPECT_TRUE(File() == (deleteLocalFile ? "absent" : content)) << deleteLocalFile;
        EXPECT_EQ(again->Progress(), 0);
        EXPECT_EQ(CodeOf(again), 0);
        EXPECT_EQ(again->Progress(), 1) << deleteLocalFile;
        EXPECT_EQ(downloading, (deleteLocalFile ? std::vector{false, true} : std::vector{false}));
        EXPECT_TRUE(File() == content);
    }
    // The kept file costs one request for its check. The deleted one costs one for its download,
    // as a missing file is noticed without asking the server.
    EXPECT_EQ(server.Requests().size(), 2U) << "a sound file's check, and a download with nothing to check";
}

TEST_F(ExpansionFileTest, TheFolderGoesWithAllInItAndNothingElseByItsNameDoes) {
    const auto obb = file.parent_path();
    // A folder with a file in it, nothing at all, and a plain file that bears the folder's name.
    // Only the first may be removed, and the last must keep its content.
    const std::function<void()> leaveThere[] = {[&] { SetFile("whole"); }, [] {}, [&] { folder.Write("obb", "mine"); }};
    for (const auto& leave : leaveThere) {
        std::filesystem::remove_all(obb);
        leave();
        const bool isFolder = std::filesystem::is_directory(obb);
        const std::string before = std::filesystem::is_regular_file(obb) ? Files::ReadAll(obb) : "";
        Obb::DeleteObbDir();
        EXPECT_FALSE(std::filesystem::is_directory(obb));
        EXPECT_EQ(std::filesystem::is_regular_file(obb) ? Files::ReadAll(obb) : "", before) << isFolder;
    }
    EXPECT_EQ(device->phone.storagePermissionRequests, 0) << "nothing failed";
}

TEST_F(ExpansionFileTest, OldFilesThatCannotBeLookedAtAskForThePermissionAndAreTriedOnceMore) {
    SetFile("current");
    // The link's target is relative to its own folder, so it points to itself, and any attempt to
    // follow it fails.
    std::filesystem::create_symlink("loop.obb", file.parent_path() / "loop.obb");
    for (const bool isRetry : {false, true}) {
        device->phone.storagePermissionRequests = 0;
        Obb::DeleteOldObb(file, isRetry);
        // Each failed pass asks for the permission once. A first call fails, asks, tries again and
        // asks again, which makes 2, whereas a call that is already the retry makes 1.
        EXPECT_EQ(device->phone.storagePermissionRequests, isRetry ? 1 : 2) << isRetry;
        EXPECT_EQ(Logged::Take("Too many levels of symbolic links"), 1) << "only the retry that failed " << isRetry;
    }
    EXPECT_TRUE(File() == "current");
}

TEST_F(ExpansionFileTest, TheRetryingCommandReplacesADamagedFileThroughAFlakyServer) {
    std::atomic<int> requests = 0;
    const HttpServer server([&](const ReceivedRequest& request) {
        // Requests 3 and 6 succeed. With a threshold of 2 the check hides failure 1, reports
        // failure 2 and reports the mismatch found by request 3. The download counts from the
        // start again: it hides request 4, reports 5 and succeeds with 6.
        return ++requests % 3 == 0 ? assetServer(request) : HttpAnswer{.status = 500};
    });
    SetFile(half + half);
    std::vector<int> reported;
    const ObbRetryOptions options{
        {server.Url(), file}, 2, [&](const auto& status) { reported.push_back(status.Code); }};
    EXPECT_EQ(CodeOf(make_shared<AssertOrDownloadObbCommand>(options, nullptr)), 0);
    EXPECT_THAT(reported, ElementsAre(1'000'500, LOCAL_OBB_CHECKSUM_MISMATCH, 1'000'500, 0));
    EXPECT_TRUE(File() == content);
}

// Kept in a global because the engine builds the configuration from its type name in the scene,
// which leaves the test no instance to hand the address and the flag to.
struct Edition {
    std::string url;
    bool downloaded = false;
};

struct EditionConfiguration final : ObbConfiguration {
    std::string ObbAssetUrl() const override { return Global<Edition>::Get().url; }
    std::string ClientVersion() const override { return "1.0.3.81"; }
    std::string AndroidStartupScene() const override { return "Game"; }
    // No scene of this name is written, and ReachesGame accepts only the other one.
    std::string NonAndroidStartupScene() const override { return "Menus"; }
    bool ObbDownloaded() const override { return Global<Edition>::Get().downloaded; }
    void SetObbDownloaded(bool value) override { Global<Edition>::Get().downloaded = value; }
};

class ExpansionScreenTest : public ExpansionFileTest {
public:
    // The global, the type and the next scene have to be in place before Build, which creates the
    // configuration by name and starts the screen. The dialog begins inactive, and the general
    // message lists another language first, so the right text has to be picked by language and not
    // by position.
    void Open(const HttpServer& server, bool downloaded) {
        Global<Edition>::Get() = {server.Url(), downloaded};
        Types::Register<EditionConfiguration>();
        WriteAsset("scenes/Game.json", R"({"children": []})");
        screen = Build(R"({"EditionConfiguration": {}, "BoardgamesObbBehaviour": {
            "errorDialog": "Error", "errorTitleText": "Title", "errorBodyText": "Error", "stateText": "Title",
            "progressBar": "Bar", "networkError": [["en_US", "network"]], "diskError": [["en_US", "disk"]],
            "generalError": [["de_DE", "allgemein"], ["en_US", "general"]]},
            "children": [{"name": "Error", "active": false, "RectTransform": {}, "Label": {}},
                         {"name": "Title", "RectTransform": {}, "Label": {}},
                         {"name": "Bar", "RectTransform": {}, "Image": {}}]})")
                     ->GetComponent<BoardgamesObbBehaviour>();
    }

    std::string AwaitError() {
        EXPECT_TRUE(WaitFor([&] {
            // Steps before it looks, so that after a retry the screen gets at least one frame
            // before the dialog is searched for.
            Step();
            return Scenes::Find("Error") != nullptr;
        }));
        return Scenes::Find("Error")->GetComponent<TextGraphic>()->text;
    }
    bool ReachesGame() {
        // The flag is read only once the game's scene is active, so it must have been set by the
        // time the scene changes.
        return WaitFor([] { return Scenes::ActiveName() == "Game"; }) && Global<Edition>::Get().downloaded;
    }

    Ref<BoardgamesObbBehaviour> screen;
};

TEST_F(ExpansionScreenTest, AnInstalledFileIsNotCheckedAndStaleOnesGo) {
    const HttpServer server(assetServer);
    // Half a file is enough here: with the flag set and a file of the current name present,
    // neither length nor checksum is looked at.
    SetFile(half);
    const auto stale = folder.Write("obb/main.80.obb", "old");
    const auto unrelated = folder.Write("obb/notes.txt", "mine");
    Open(server, true);
    EXPECT_TRUE(ReachesGame());
    EXPECT_THAT(server.Requests(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(unrelated));
}

TEST_F(ExpansionScreenTest, SixFailedDownloadsShowTheErrorAndADismissalInstallsNothing) {
    std::atomic<bool> up = false;
    const HttpServer server(
        [&](const ReceivedRequest& request) { return up ? assetServer(request) : HttpAnswer{.status = 500}; });
    // The flag claims an installed file but none is there, so the screen downloads all the same.
    Open(server, true);
    EXPECT_EQ(AwaitError(), "network");
    // All six are downloads, since a missing file needs no request to be found missing.
    EXPECT_EQ(server.Requests().size(), 6U);
    EXPECT_EQ(server.Requests().at(0).target, "/obb/main.81.app.playden.nectra.obb");

    up = true;
    device->phone.freeStorageBytes = 1;
    screen->Event_Retry();
    EXPECT_EQ(AwaitError(), "disk");
    // The flag was true when the screen opened, so the failed install has cleared it.
    EXPECT_FALSE(Global<Edition>::Get().downloaded);

    device->phone.freeStorageBytes = 1'000'000;
    screen->Event_HandleRetryRequest();
    EXPECT_TRUE(ReachesGame());
    EXPECT_TRUE(File() == content);
}

TEST_F(ExpansionScreenTest, AFolderOutOfReachIsTheGeneralError) {
    const HttpServer server(assetServer);
    device->phone.expansionFolder = folder.Write("plain", "file") / "obb";
    device->phone.storagePermission = false;
    Open(server, false);
    EXPECT_EQ(AwaitError(), "general");
    // Shows that the permission was asked for and granted before the screen gave up; the folder
    // itself remained out of reach.
    EXPECT_TRUE(device->phone.storagePermission);
}

TEST(ExpansionSpeedTest, SpeedsRoundHalfToEvenAndHaveNoTrailingZeros) {
    // 2125 bytes are 2.125 kb, an exact tie in binary too, and go to the even 2.12 where rounding
    // half up would give 2.13. Units are steps of 1000, and a speed of 0 gives no text at all.
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {2500, "2.5 kb/s"}, {2125, "2.12 kb/s"}, {3000, "3 kb/s"}, {1'500'000, "1.5 mb/s"}};
    for (const auto& [rate, text] : cases) EXPECT_EQ(BoardgamesObbBehaviour::FormatSpeed(rate), text);
}

}  // namespace
}  // namespace kvr::app
