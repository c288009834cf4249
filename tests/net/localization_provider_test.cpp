/*
 * Drives the localization provider through a fake session, with an in-memory repository in place
 * of stored releases. A reply passes from Receive to the provider, which hands the releases to its
 * processors and to the repository; the checksums kept there go out with the next request. The
 * component has to be started by Step before a request leaves it.
 */
#include "net/localization/localization_provider.h"

#include "support/logged.h"
#include "support/net/handled_errors.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;

struct Repository : Component, content::ILocaleRepository {
    core::ErrorInfo Write(const content::LocalizationReleases& releases) override {
        // Merges by name: a release that comes again overwrites its checksum, and names absent
        // from the reply stay until Clear.
        for (const auto& [name, release] : releases) checksums[name] = release.Md5;
        return {};
    }
    core::ILocalizer::Checksums GetChecksums(core::ErrorInfo&) override { return checksums; }
    void Clear() override { checksums.clear(); }

    core::ILocalizer::Checksums checksums;
};

class LocalizationService : public SessionTest {
protected:
    static constexpr const char* oneRelease = R"({"releases":{"core":{"md5":"abc"}},"version":"3"})";

    Ref<Repository> repository = Add<Repository>();
    Ref<LocalizationProvider> service = Add<LocalizationProvider>();
};

TEST_F(LocalizationService, AsksOnceItHasStartedAndAgainWithItsChecksumsInTheNextSession) {
    Connect();
    service->Request();
    // Being connected is not enough: before the first Step the request sends nothing.
    EXPECT_TRUE(Sent().empty());
    Step();
    service->Request();
    EXPECT_EQ(Sent().size(), 1U);
    Receive("AllLocalizationReleases", oneRelease);
    EXPECT_EQ(service->Version(), "3");

    Disconnect();
    EXPECT_THROW(service->Request(), InvalidOperationException);
    Connect();
    service->Request();
    // Sent holds just what went out since the last look, and "abc" is the md5 that the first
    // session's reply left in the repository.
    EXPECT_THAT(Sent(), ElementsAre(Envelope("GetAllLocalizationReleases",
                                             R"({"locale":"en_US","keyedChecksums":{"core":"abc"}})")));
}

TEST_F(LocalizationService, AFailedOrEmptyReplyIsReportedAndStillCountsAsLoaded) {
    struct Failing : ILocalizationProcessor {
        void Process(content::LocalizationReleases&) override { throw Exception("processor broke"); }
    };
    const auto errors = std::make_shared<HandledErrors>();
    service->SetErrorHandler(errors);
    service->AddProcessor(std::make_shared<Failing>());
    Step();
    Connect();
    Receive("AllLocalizationReleases", oneRelease);
    // Three log lines, one apiece, add up to 3. The processor's exception ends in the log and not
    // in the error handler, which later holds just the code for the reply without a value.
    EXPECT_EQ(Logged::Take("Releases(1)") + Logged::Take("release: core") + Logged::Take("processor broke"), 3);
    EXPECT_TRUE(service->Initialized());
    Receive("AllLocalizationReleases");
    EXPECT_THAT(errors->Take(), ElementsAre(2700200));
}

}  // namespace
}  // namespace kvr::net
