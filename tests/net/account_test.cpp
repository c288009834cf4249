/*
 * Checks that the signed-in account follows the session and the server's messages, and that
 * settings saved on it reach the server and are confirmed. A save is queued, sent on a later step
 * as part of the whole settings map, and completed when the server reports the map it holds or
 * when something makes that impossible. The tests therefore alternate between saving, stepping and
 * playing the server's part. After a failure they mostly save once more, to show that the loop
 * still runs.
 */
#include "data/attributes/rv_attributes.h"
#include "net/account/account_settings.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "settings/server/server_settings_data.h"
#include "support/core/thrown.h"
#include "support/logged.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace engine;
using namespace kvr::testing;
using data::RVAttributes::AccountSettings;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the real account factory and can leave out the settings, which makes a batch
// unreadable.
struct Factory : IAccountFactory {
    AccountPtr Create(const SerializableAccount& record) override {
        // The account component comes first, because the settings are built from one of its
        // attributes.
        const auto account = data::DataComposition::Create()->Add(std::make_shared<AccountComponent>(record));
        if (withSettings)
            account->Add(std::make_shared<settings::ServerSettingsData>(account->GetAttribute(AccountSettings)));
        return account;
    }

    // Read at each Create, so a change takes effect with the next account and not with the present
    // one.
    bool withSettings = true;
};

class Account : public SessionTest {
protected:
    // The login record gives account #1 the value 10 for setting 1, the starting point for the
    // numbers in the tests. Factory and source are set before the first step.
    Account() {
        ReflectionTypeInitializer::Initialize();
        session->login = JSON::Deserialize<AuthenticationSuccessful>(WithGuids(
            R"({"account":{"username":"fox","accountID":#1,"attributes":[{"name":10230,"value":{"1":10}}]}})"));
        accounts->SetFactory(factory);
        accounts->SetSource(std::make_shared<HeskAccountSource>(accounts, provider));
        Step();
    }

    // Plays the server's report of the settings it holds. It serves both as a change from outside
    // and as the answer to a save.
    void serverHolds(const std::string& map, const std::string& account = "#1") {
        Receive("AccountPropertiesUpdated",
                R"({"accountID":)" + account + R"(,"attributes":[{"name":10230,"value":)" + map + "}]}");
    }

    // Returns without waiting; the request tells later whether it completed and whether it
    // succeeded.
    std::shared_ptr<settings::SaveRequest> save(int key, int value) {
        const auto request = std::make_shared<settings::SaveOne>(key, value);
        storage->Save(request);
        return request;
    }

    std::shared_ptr<Factory> factory = std::make_shared<Factory>();
    Ref<AccountProvider> accounts = Add<AccountProvider>();
    Ref<HeskServerSettingStorage> storage = Add<HeskServerSettingStorage>();
};

TEST_F(Account, FollowsTheSessionAndTheServersChanges) {
    Connect();
    EXPECT_EQ(accounts->Account()->Username(), "fox");
    const std::uint64_t before = accounts->Account()->Version();
    serverHolds(R"({"1":11})");
    EXPECT_EQ(storage->Get(1), 11);
    EXPECT_GT(accounts->Account()->Version(), before);

    Receive("AccountPropertyRemoved", R"({"accountID":#1,"attribute":{"name":10230}})");
    EXPECT_FALSE(storage->Get(1));
    Disconnect();
    // With the session gone, asking for the account throws. That differs from a provider that was
    // given a null account, which answers null.
    EXPECT_THAT([&] { accounts->Account(); }, Fails<InvalidOperationException>(""));
}

TEST_F(Account, RefusesChangesThatAreNotItsOwn) {
    Connect();
    serverHolds(R"({"1":11})", "#2");
    // This message carries the attribute as a bare number, the other form as an object with a
    // name. Both are refused for a foreign account, hence two log entries.
    Receive("AccountPropertyRemoved2", R"({"accountID":#2,"attribute":10230})");
    EXPECT_EQ(Logged::Take("AccountID does not match."), 2);
    Receive("AccountPropertyRemoved", R"({"accountID":#1})");
    EXPECT_EQ(Logged::Take("Attribute is null."), 1);
    // Still the value from the login: none of the refused messages changed it.
    EXPECT_EQ(storage->Get(1), 10);

    accounts->Clear();
    serverHolds("{}");
    EXPECT_EQ(Logged::Take("onAccountPropertiesUpdated: AccountProvider not initialized."), 1);
}

TEST_F(Account, InitializedWithoutAnAccountItAnswersNoneAndMatchesNoMessage) {
    Connect();
    accounts->SetAccount(nullptr);
    EXPECT_EQ(accounts->Account(), nullptr);
    EXPECT_EQ(accounts->Data(), nullptr);
    EXPECT_FALSE(accounts->SignedInAccountID());
    serverHolds(R"({"1":11})");
    EXPECT_EQ(Logged::Take("AccountID does not match."), 1);
}

TEST_F(Account, SettingsWaitForASessionAndGoAsOneWholeMap) {
    // Two saves of the same key before there is a session: 5 is never sent, and 6 goes out
    // together with the untouched setting 1.
    save(2, 5);
    const auto last = save(2, 6);
    Step(3);
    Connect();
    Step();
    EXPECT_THAT(Sent(), ElementsAre(Envelope("SetAccountSettings", R"({"settings":{"1":10,"2":6}})")));
    // Saved while the first answer is outstanding and equal to what was sent, so it needs no
    // message of its own and completes with the same answer.
    const auto unchanged = save(2, 6);
    Step(3);
    EXPECT_FALSE(last->Completed() || unchanged->Completed());

    // The keys come in another order than they were sent; the maps are compared by content.
    serverHolds(R"({"2":6,"1":10})");
    EXPECT_TRUE(last->Success() && unchanged->Success());
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(Account, ASaveFailsWhenTheServerDiffersOrNobodyIsSignedInAndTheLoopGoesOn) {
    Connect();
    const auto refused = save(1, 11);
    Step();
    // The server reports 12 where 11 was asked for, which refuses the save.
    serverHolds(R"({"1":12})");
    accounts->Clear();
    const auto signedOut = save(1, 13);
    Step();
    accounts->Initialize(*session->login->Account);
    // This one is already under way when the session ends, unlike a save that has not been stepped
    // yet.
    const auto cutOff = save(1, 14);
    Step();
    Disconnect();
    for (const auto& request : {refused, signedOut, cutOff}) EXPECT_TRUE(request->Completed() && !request->Success());
    EXPECT_EQ(Logged::Take("Could not save AccountSettings."), 3);
}

TEST_F(Account, ASaveWhoseAccountALoginReplacedFailsAndTheNextOneGoesOn) {
    Connect();
    const auto first = save(1, 11);
    Step();
    EXPECT_THAT(Sent(), ElementsAre(Envelope("SetAccountSettings", R"({"settings":{"1":11}})")));

    // The new account's settings are another object: the old one would never hear of the answer.
    accounts->Initialize(*session->login->Account);
    Step(3);
    EXPECT_TRUE(first->Completed() && !first->Success());
    EXPECT_EQ(Logged::Take("Could not save AccountSettings."), 1);

    const auto next = save(1, 12);
    Step(3);
    // The replacement account starts from the login's 10 again, so 12 is a change and is sent.
    // Sent() yields what went out since it was last asked, so the earlier 11 is not in it.
    EXPECT_THAT(Sent(), ElementsAre(Envelope("SetAccountSettings", R"({"settings":{"1":12}})")));
    EXPECT_FALSE(next->Completed());
}

TEST_F(Account, ASaveThatThrowsFailsItsBatchAndTheLoopGoesOn) {
    Connect();
    const auto first = save(1, 11);
    Step();
    EXPECT_THAT(Sent(), ElementsAre(Envelope("SetAccountSettings", R"({"settings":{"1":11}})")));

    // While it waits, the account it reads has gone from under it.
    accounts->SetAccount(nullptr);
    Step();
    EXPECT_TRUE(first->Completed() && !first->Success());
    // Two entries for one failure: the exception itself, then the batch that failed by it.
    EXPECT_EQ(Logged::Take("The account provider holds no account."), 1);
    EXPECT_EQ(Logged::Take("Could not save AccountSettings."), 1);

    accounts->Initialize(*session->login->Account);
    const auto next = save(1, 12);
    Step(3);
    EXPECT_THAT(Sent(), ElementsAre(Envelope("SetAccountSettings", R"({"settings":{"1":12}})")));
}

TEST_F(Account, ABatchWhoseSettingsCannotBeReadFailsAndTheLoopGoesOn) {
    Connect();
    factory->withSettings = false;
    // A new account is needed for the switch to matter, since the present one already has its
    // settings.
    accounts->Initialize(*session->login->Account);
    const auto unreadable = save(1, 11);
    Step();
    EXPECT_TRUE(unreadable->Completed() && !unreadable->Success());
    EXPECT_EQ(Logged::Take("Could not save AccountSettings."), 1);
    Logged::TakeAll();

    factory->withSettings = true;
    accounts->Initialize(*session->login->Account);
    const auto next = save(1, 12);
    Step(3);
    EXPECT_THAT(Sent(), ElementsAre(Envelope("SetAccountSettings", R"({"settings":{"1":12}})")));
}

TEST_F(Account, ChangesThatWereAboutToGoAreDroppedWithTheSession) {
    Connect();
    Step();
    const auto request = save(1, 11);
    // No step lies between the save and this, so the change was still queued. It is logged as
    // dropped, with the count of changes, and not as a save that failed.
    Disconnect();
    EXPECT_TRUE(request->Completed() && !request->Success());
    EXPECT_EQ(Logged::Take("Dropping 1 unsaved changes to AccountSettings"), 1);
}

}  // namespace
}  // namespace kvr::net
