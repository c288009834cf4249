/*
 * Runs a draft provider through two sessions in a row, from the request through updates and
 * endings to the disconnect. The second round must behave like the first, so nothing about having
 * loaded may outlast a session.
 */
#include "engine/types/type_registry.h"
#include "net/drafts/draft_provider.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;

struct Picking : DraftUserState {};

using Drafts = SessionTest;

TEST_F(Drafts, AreLoadedInEachSessionAndFollowTheServerUntilTheyEnd) {
    // Has to come before the messages whose state is named "Picking".
    engine::Types::Register<Picking>();
    const auto drafts = Add<DraftProvider>();
    drafts->SetSource(std::make_shared<HeskDraftSource>(drafts, provider));
    EXPECT_THROW(drafts->Request(), engine::InvalidOperationException);

    for (int round = 0; round < 2; ++round) {
        Connect();
        drafts->Request();
        drafts->Request();
        EXPECT_THAT(Sent(), ElementsAre(Envelope("GetActiveDrafts")));
        Receive("ActiveDrafts",
                R"({"states":{#1:{"name":"Picking","collection":{"previousPicks":[[#8,true],[#9,false]]}}}})");
        const DraftPtr draft = drafts->All()[core::DraftEntryID(GuidText(1))];
        // The cards come out in the order sent, whatever the flag beside each says.
        EXPECT_THAT(draft->Collection.Value()->PreviousPicks,
                    ElementsAre(core::ArchetypeID(GuidText(8)), core::ArchetypeID(GuidText(9))));

        // Adds draft 2, which was not in the list. Ending draft 1 then leaves one draft, and
        // ending the unknown draft 7 changes nothing.
        Receive("DraftStateUpdated", R"({"instanceID":#2,"state":{"name":"Picking"}})");
        Receive("DraftEnded", R"({"instanceID":#1})");
        Receive("DraftEnded", R"({"instanceID":#7})");
        // The draft held here outlives its removal, but its state has been cleared.
        EXPECT_FALSE(draft->DraftUserState.Value());
        EXPECT_EQ(drafts->All().Count(), 1);
        Disconnect();
        EXPECT_FALSE(drafts->Initialized());
    }
}

}  // namespace
}  // namespace kvr::net
