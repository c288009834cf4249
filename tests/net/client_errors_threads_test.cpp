/*
 * Writes log entries, on other threads and on the test's own, and checks what the error reporter
 * hands to its registered handler once a frame has run. The handler keeps the messages and the
 * latest state report, whose text is compared with the scene, the latency and the commands of the
 * moment. The last test sends client errors straight to the server and needs a session for them to
 * go out.
 */
#include <thread>

#include "commands/commands.h"
#include "engine/assets/scenes.h"
#include "net/errors/client_error_messages.h"
#include "net/errors/client_error_reporter.h"
#include "net/status/network_status_provider.h"
#include "support/logged.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Handler : IClientErrorHandler {
    void HandleError(const std::string& message, const std::string&, const std::string& info) override {
        messages.push_back(message);
        // Only the latest state report is kept, while the messages pile up.
        context = info;
    }

    std::vector<std::string> messages;
    std::string context;
};

using ClientErrors = SessionTest;

TEST_F(ClientErrors, AnErrorOfAnyThreadIsReportedInTheNextFrameAndAgainOnlyAfterAPause) {
    const auto handler = std::make_shared<Handler>();
    const auto reporter = Add<ClientErrorReporter>();
    reporter->RegisterErrorHandler(handler);
    // Registering the same handler twice must not double its messages, as the single "fault" below
    // shows.
    reporter->RegisterErrorHandler(handler);
    Add<NetworkStatusProvider>();
    Step();
    // The temporary thread is joined when the statement ends, so the entry is written by another
    // thread but is complete when log returns.
    const auto log = [](LogType type) { std::jthread([type] { Log::Write({"fault", "stack", type}); }); };

    log(LogType::Warning);
    Step();
    log(LogType::Error);
    // Nothing is handed over until a frame runs, whichever thread wrote the entry.
    EXPECT_TRUE(handler->messages.empty());
    // The same error comes back every second for twelve seconds and still counts as one report.
    // The eleven quiet seconds further down are what lets it through again.
    for (int second = 0; second < 12; ++second) {
        StepFor(1);
        log(LogType::Error);
    }
    EXPECT_THAT(handler->messages, ElementsAre("fault"));
    // No session is connected here, and the average latency is then given as -1.
    EXPECT_THAT(handler->context, HasSubstr("\nLatency Average: -1\n\nRunning Commands: "));

    StepFor(11);
    log(LogType::Exception);
    Step();
    EXPECT_EQ(handler->messages.size(), 2U);
    Logged::Take("fault");
}

TEST_F(ClientErrors, TheStateReportListsEachRunningAndPendingCommandOnALineOfItsOwn) {
    const auto handler = std::make_shared<Handler>();
    Add<ClientErrorReporter>()->RegisterErrorHandler(handler);
    Step();
    // Each call needs a fault text of its own: a repeated one would be held back, and the context
    // returned would be that of the previous report.
    const auto reportFor = [&](const std::string& fault) {
        Log::Write({fault, "", LogType::Error});
        Step();
        Logged::Take(fault);
        return handler->context;
    };
    // Without a network status provider there is no latency line.
    EXPECT_EQ(reportFor("idle"),
              "Active Scene: " + Scenes::ActiveName() + "\n\nRunning Commands: \n\nPending Commands: \n");

    const auto never = [] { return false; };
    // These are created but not executed, which is enough for the report to list them as pending.
    // Their condition stays false, so no command finishes before the report is made.
    const commands::CommandPtr pending[] = {commands::Until(never), commands::Until(never)};
    const commands::CommandPtr running[] = {commands::Until(never), commands::Until(never)};
    for (const auto& each : running) executor->Execute(each);
    const std::string report = reportFor("busy");
    // Both lists run from the newest command to the oldest, hence index 1 before index 0.
    EXPECT_THAT(report, ::testing::EndsWith("\nRunning Commands: " + running[1]->ToString() + "\n" +
                                            running[0]->ToString() + "\n\nPending Commands: " + pending[1]->ToString() +
                                            "\n" + pending[0]->ToString() + "\n"));
}

TEST_F(ClientErrors, ANullHandlerIsRefusedAndTheListKeepsServing) {
    const auto handler = std::make_shared<Handler>();
    const auto reporter = Add<ClientErrorReporter>();
    // The refused null must not stay in the list, or the report to the handler registered next
    // could fail on it.
    EXPECT_THROW(reporter->RegisterErrorHandler(nullptr), ArgumentNullException);
    reporter->RegisterErrorHandler(handler);
    Step();
    Log::Write({"after", "", LogType::Error});
    Step();
    EXPECT_THAT(handler->messages, ElementsAre("after"));
    Logged::Take("after");
}

TEST_F(ClientErrors, AReportGoesToTheServerOnlyInASession) {
    // Without a session this report is dropped and not kept for later: after connecting, only the
    // second one has been sent.
    LogClientError::SendError("early", "", "");
    Connect();
    LogClientError::SendError("why", "where", "what");
    // The expected text stops at the opening quote of the log identifier, whose value the test
    // leaves open.
    EXPECT_THAT(Sent(), ElementsAre(HasSubstr(R"({"name":"ClientError","reason":"why","userData":false,)"
                                              R"("debugInfo":{"Stack":"where","AdditionalInfo":"what"},"logID":")")));
}

}  // namespace
}  // namespace kvr::net
