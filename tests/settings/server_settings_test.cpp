/*
 * Plays the account, the save loop and the server's answer by hand to check how server settings
 * are read, changed and saved. SignInWith hands an account its settings map, `hints` reads key 4
 * of it through the storage, and a saved change waits there as a request until SendBatch applies
 * and completes it. The storage is a component that the definition finds in the scene, so it has
 * to exist before a read.
 */
#include "data/attributes/mutable_attribute.h"
#include "settings/server/server_setting_definition.h"
#include "settings/server/server_setting_storage.h"
#include "settings/server/server_settings_data.h"
#include "support/engine_test.h"
#include "test_account.h"

namespace kvr::settings {
namespace {

using namespace engine;
using ::testing::ThrowsMessage;

/// Lets the test play the save loop.
class HandStorage final : public ServerSettingStorage {
public:
    // The requests are applied to a local copy, which is returned as the map that a save would
    // send. It is the same whether they are accepted or refused.
    AccountSettingsMap SendBatch(bool accepted) {
        AccountSettingsMap map = GetAll();
        for (const auto& request : drainQueue()) {
            request->ApplyTo(map);
            request->Complete(accepted);
        }
        return map;
    }

private:
    // Empty, so no loop runs by itself and requests stay pending until SendBatch takes them.
    void start() override {}
};

class ServerSettings : public testing::EngineTest {
public:
    using MapPtr = std::shared_ptr<AccountSettingsMap>;

    void SignInWith(std::optional<AccountSettingsMap> map) {
        // No map gives a null pointer, an account whose settings have not arrived, which differs
        // from an account with an empty map.
        const MapPtr held = map ? std::make_shared<AccountSettingsMap>(*map) : nullptr;
        const auto attribute = std::make_shared<data::MutableAttribute<MapPtr>>(10230, held);
        account->SignIn(core::AccountID::New(), std::make_shared<ServerSettingsData>(attribute));
    }

    Ref<TestAccount> account = Add<TestAccount>();
    Ref<HandStorage> storage = Add<HandStorage>();
    BoolServerSettingDefinition hints{4, false};
};

TEST_F(ServerSettings, AReadFailsUntilSomeoneSignsIn) {
    EXPECT_THAT([&] { hints.Get(); }, ThrowsMessage<InvalidOperationException>("AccountSettings not available."));
    SignInWith({{{4, 2}}});
    EXPECT_TRUE(hints.Get());
}

TEST_F(ServerSettings, AnAccountWhoseSettingsCannotBeFoundLeavesNoneOfTheLastOnesSettings) {
    SignInWith({{{4, 2}}});
    EXPECT_EQ(storage->Get(4), 2);
    account->SignInWithoutSettings(core::AccountID::New());
    EXPECT_THAT([&] { storage->Get(4); },
                ThrowsMessage<InvalidOperationException>("No ServerSettingsData in this account."));
    // The failed lookup is reported once. After it the storage holds no settings, so the last
    // account's 2 cannot be read by mistake.
    EXPECT_THAT([&] { storage->Get(4); }, ThrowsMessage<InvalidOperationException>("AccountSettings not available."));
}

TEST_F(ServerSettings, AChangeIsInEffectAtOnceAndOnlyItsRequestTellsOfARefusal) {
    SignInWith({{{9, 9}}});
    // Key 4 is absent and false is the default, so nothing differs: the request succeeds at once
    // and none is queued.
    EXPECT_TRUE(hints.Set(false)->Success());
    EXPECT_EQ(storage->PendingSaves(), 0);

    const SaveRequestPtr request = hints.Set(true);
    EXPECT_FALSE(request->Completed());
    EXPECT_EQ(storage->SendBatch(false), (AccountSettingsMap{{9, 9}, {4, 1}}));
    // A refusal does not roll the value back, so a caller that cares has to look at the request.
    EXPECT_TRUE(request->Completed() && !request->Success() && hints.Get());
}

TEST_F(ServerSettings, DeletingRemovesOnlyItsOwnKey) {
    SignInWith({{{4, 1}, {9, 9}}});
    hints.Delete();
    EXPECT_FALSE(hints.Get());
    EXPECT_EQ(storage->SendBatch(true), (AccountSettingsMap{{9, 9}}));
}

TEST_F(ServerSettings, AnotherAccountDropsThePendingValue) {
    SignInWith(std::nullopt);
    hints.SetWithoutSave(true);
    SignInWith({{{4, 0}}});
    // The pending true belonged to the account before, so this save must send nothing for the new
    // one.
    hints.Save();
    EXPECT_FALSE(hints.Get());
    EXPECT_EQ(storage->PendingSaves(), 0);
}

TEST_F(ServerSettings, VersionsCountTheSettingAndItsCacheAndASaveAlwaysCommits) {
    SignInWith(AccountSettingsMap{});
    EXPECT_EQ(hints.Version(), 2U);
    hints.Get();
    const std::uint64_t loaded = hints.Version();
    hints.SetWithoutSave(true);
    // The version sums two counters, and a pending value moves it by two. The commit below moves
    // it by one.
    EXPECT_EQ(hints.Version(), loaded + 2);

    // Dropped again before the save, the value sends nothing; the commit still takes what the cache held beside it.
    hints.DeleteWithoutSave();
    const std::uint64_t dropped = hints.Version();
    EXPECT_TRUE(hints.Save()->Success());
    EXPECT_EQ(hints.Version(), dropped + 1);
    hints.Revert();
    EXPECT_EQ(hints.Version(), dropped + 1);
    EXPECT_FALSE(hints.Get());
    EXPECT_EQ(storage->PendingSaves(), 0);
}

TEST_F(ServerSettings, ASettingNeedsAStorage) {
    // The storage is looked up when a setting is read, so the definition itself outlives it and
    // only the read fails.
    DestroyImmediate(storage);
    EXPECT_THROW(hints.Get(), ArgumentNullException);
}

}  // namespace
}  // namespace kvr::settings
