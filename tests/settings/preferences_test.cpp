/*
 * Checks preferences from the rule that decides when a write is due up to what is found on the
 * device after a restart. SaveRule puts a setting over callbacks that record their calls, while
 * the other fixtures use the real store through definitions, the registry of keys and, for user
 * preferences, the signed-in account. A value passes from a pending state in the setting to the
 * store on a save, and each change of account makes the setting start over from what the new
 * account has stored.
 */
#include <cmath>

#include "engine/base/global.h"
#include "engine/device/preferences.h"
#include "engine/files/files.h"
#include "settings/base/prefs_manager.h"
#include "settings/preferences/encrypted_setting.h"
#include "settings/preferences/screen_settings.h"
#include "support/engine_test.h"
#include "test_account.h"

namespace kvr::settings {
namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Logged = testing::Logged;

BOOST_DEFINE_ENUM_CLASS(Speed, Slow, Fast)

using Prefs = testing::EngineTest;

/// A preference over a store that records its calls.
class SaveRule : public ::testing::Test {
public:
    // The store callback never updates this, so a later comparison can only rest on what the
    // setting itself remembers of its last save.
    std::optional<int> stored = 5;
    bool isFull = false;
    std::vector<std::string> calls;
    PrefSetting<int> setting{"count",
                             1,
                             {[this](const std::string&) { return stored; },
                              [this](const std::string&, int value) {
                                  // Throws before the call is recorded, so a failed write leaves
                                  // no trace in `calls`.
                                  if (isFull) throw IOException("The disk is full.");
                                  calls.push_back("store " + std::to_string(value));
                              },
                              [this](const std::string&) { calls.push_back("delete"); }}};
};

TEST_F(SaveRule, OnlyADifferenceReachesTheStore) {
    setting.SetWithoutSave(6);
    // Setting the stored 5 again cancels the pending 6, and Revert cancels the pending deletion,
    // so Save finds nothing to do.
    setting.Set(5);
    setting.DeleteWithoutSave();
    setting.Revert();
    setting.Save();
    EXPECT_THAT(calls, IsEmpty());

    for (int twice = 0; twice < 2; ++twice) EXPECT_TRUE(setting.Set(7)->Success());
    for (int twice = 0; twice < 2; ++twice) setting.Delete();
    // 1 is the default and nothing is stored after the deletion, so this is no difference and
    // writes nothing.
    setting.Set(1);
    EXPECT_THAT(calls, ElementsAre("store 7", "delete"));
}

TEST_F(SaveRule, TheVersionMovesOnlyWithAChange) {
    setting.Get();
    setting.Set(5);
    EXPECT_THROW(setting.SetUntyped("text"), InvalidCastException);
    EXPECT_EQ(setting.Version(), 3u);
    setting.SetUntyped(6);
    // One accepted change to 6 moves the version from 3 to 5, so a version tells that something
    // changed, not how often.
    EXPECT_EQ(setting.Version(), 5u);
}

TEST_F(SaveRule, AFailedWriteStaysPendingForTheNextSave) {
    isFull = true;
    // The exception reaches the caller, but 6 stays pending, and the plain Save below writes it
    // without another Set.
    EXPECT_THROW(setting.Set(6), IOException);
    isFull = false;
    setting.Save();
    EXPECT_THAT(calls, ElementsAre("store 6"));
}

TEST_F(Prefs, SavedValuesOfEveryKindOutlastARestart) {
    struct Table {
        SettingPtr<Text> space = std::make_shared<ConstantSetting<Text>>("beta");
        BoolPrefDefinition flag = BoolPrefDefinition::SystemPref("flag", true, space);
        FloatPrefDefinition volume = FloatPrefDefinition::SystemPref("volume", 1);
        StringPrefDefinition name = StringPrefDefinition::SystemPref("name", std::nullopt);
        EnumPrefDefinition<Speed> speed = EnumPrefDefinition<Speed>::SystemPref("speed", Speed::Slow);
        IntPrefDefinition unsaved = IntPrefDefinition::SystemPref("unsaved", 1);
    };
    Table& before = Global<Table>::Get();
    EXPECT_EQ(before.name.Get(), std::nullopt);
    before.unsaved.SetWithoutSave(2);
    before.flag.Set(false);
    before.volume.Set(0.25F);
    // An empty text is a value of its own: it has to come back as "" and not as the absent
    // default.
    before.name.Set("");
    before.speed.Set(Speed::Fast);

    Restart();
    // Fetched again because the table is built anew after the restart. The unsaved 2 is gone and
    // reads as its default 1, so the other values must have come from the store.
    Table& after = Global<Table>::Get();
    EXPECT_EQ(
        std::tuple(after.flag.Get(), after.volume.Get(), after.name.Get(), after.speed.Get(), after.unsaved.Get()),
        std::tuple(false, 0.25F, Text(""), Speed::Fast, 1));
    // The value of `space` is appended to the key, and false is stored as 0. The fallback -1 tells
    // a stored false from a missing key.
    EXPECT_EQ(Preferences::GetInt("flag.beta", -1), 0);
}

TEST_F(Prefs, AWriteThatTheDeviceCannotKeepFailsAndIsKeptByTheNextSave) {
    const auto folder = device->profile.folders.preferences;
    std::filesystem::remove_all(folder);
    // With a plain file under the folder's name, nothing can be created below it, so the write
    // inside Set fails.
    Files::WriteAtomically(folder, "a file where the folder belongs");
    auto games = IntPrefDefinition::SystemPref("games", 0);
    EXPECT_THROW(games.Set(3), IOException);
    EXPECT_EQ(games.Get(), 3);

    std::filesystem::remove(folder);
    // The test removes only the blocking file and does not put the folder back, so this save has
    // to manage without one.
    games.Save();
    Restart();
    EXPECT_EQ(IntPrefDefinition::SystemPref("games", 0).Get(), 3);
}

TEST_F(Prefs, AnUndeclaredNumberGivesTheDefault) {
    // Speed declares just the numbers 0 and 1, so 9 names no value.
    Preferences::SetInt("speed", 9);
    EXPECT_EQ(EnumPrefDefinition<Speed>::SystemPref("speed", Speed::Fast).Get(), Speed::Fast);
}

TEST_F(Prefs, WritingNotANumberAgainIsNoChange) {
    auto volume = FloatPrefDefinition::SystemPref("volume", 1);
    // NAN is unequal even to itself, so a plain comparison would take each repeated write for a
    // change.
    volume.Set(NAN);
    const auto version = volume.Version();
    volume.Set(NAN);
    EXPECT_EQ(volume.Version(), version);
}

TEST_F(Prefs, TheRegistryKnowsEachDefinitionByItsExactKeyAndType) {
    const auto first = IntPrefDefinition::SystemPref("count", 4);
    // A key can be claimed once, whatever the type of the second definition, and an empty key is
    // refused as well.
    EXPECT_THROW(BoolPrefDefinition::SystemPref("count", true), ArgumentException);
    EXPECT_THROW(BoolPrefDefinition::SystemPref("", true), ArgumentException);
    EXPECT_EQ(PrefsManager::GetValue<int>("count"), 4);
    // Keys are case-sensitive here, unlike those of a config file. An unknown key gives 0 from
    // GetValue but an exception from GetConfig.
    EXPECT_EQ(PrefsManager::GetValue<int>("Count"), 0);
    EXPECT_EQ(&PrefsManager::GetConfig<IntPrefDefinition>("count"), &first);
    EXPECT_THROW(PrefsManager::GetValue<bool>("count"), InvalidCastException);
    EXPECT_THAT([] { PrefsManager::GetConfig<ISetting>("Count"); },
                ::testing::ThrowsMessage<Exception>("No pref found for key:Count"));
}

class AccountPrefs : public testing::EngineTest {
public:
    // The members are built before this body runs, so `tray` exists before the formatter does. Its
    // key is worked out on use and follows the account.
    AccountPrefs() { SimpleSettings::SetAccountPrefFormatter(std::make_shared<AccountPrefFormatter>()); }

    Ref<TestAccount> account = Add<TestAccount>();
    const core::AccountID ada = core::AccountID::New(), ben = core::AccountID::New();
    IntPrefDefinition tray = IntPrefDefinition::UserPref("tray", 1);
};

TEST_F(AccountPrefs, ReadsAndWritesAreRefusedWithoutAnAccount) {
    EXPECT_THROW(tray.Get(), InvalidOperationException);
    EXPECT_THROW(tray.Set(2), InvalidOperationException);
    EXPECT_THROW(tray.Delete(), InvalidOperationException);
    // A refused write must not fall back to the bare key, where it would belong to no account.
    EXPECT_FALSE(Preferences::HasKey("tray"));
}

TEST_F(AccountPrefs, TheFirstWriteAfterAChangeOfAccountLandsUnderTheNewOne) {
    account->SignIn(ada);
    tray.Set(2);
    account->SignIn(ben);
    tray.Set(2);
    // Signing in the same ID again still raises the account version. The next write has to replace
    // ben's entry and leave ada's 2 alone.
    account->SignIn(ben);
    tray.Set(3);
    EXPECT_EQ(Preferences::GetInt("tray." + ada.ToString()), 2);
    EXPECT_EQ(Preferences::GetInt("tray." + ben.ToString()), 3);
}

TEST_F(AccountPrefs, AChangeOfAccountDropsPendingValuesAndMovesTheVersion) {
    account->SignIn(ada);
    tray.SetWithoutSave(2);
    const auto version = tray.Version();
    account->SignIn(ben);
    EXPECT_NE(tray.Version(), version);
    // Were the 2 set under ada still pending, this save would store it for ben.
    tray.Save();
    EXPECT_EQ(tray.Get(), 1);
}

TEST_F(AccountPrefs, AReadInPlaceFollowsWritesAndAccountsAsGetDoes) {
    EXPECT_THROW(tray.GetRef(), InvalidOperationException);
    account->SignIn(ada);
    tray.Set(2);
    account->SignIn(ben);
    EXPECT_EQ(tray.GetRef(), 1);
    tray.SetWithoutSave(4);
    EXPECT_EQ(tray.GetRef(), 4);
    account->SignIn(ada);
    EXPECT_EQ(tray.GetRef(), 2);
}

TEST_F(Prefs, AnEncipheredValueIsStoredInItsPublishedForm) {
    // The short salt is reported but still used, filled up with "=" to eight characters, which is
    // why "sält====" reads the value below. This fixture installs no account formatter, so even a
    // user preference lands under its bare key.
    EncryptedStringPrefDefinition::UserPref("password", "sält", std::nullopt).Set("hunter two");
    EXPECT_EQ(Logged::Take("salt must be at least a length of 8"), 1);
    // Pins the exact stored text, since a change to the cipher or to the way its key is derived
    // would make values that are already stored unreadable.
    EXPECT_EQ(Preferences::GetString("password"), "OxMPBtEaDKUSZ6D4wnh9Fc==");
    const auto again = EncryptedStringPrefDefinition::SystemPref("password", "sält====", std::nullopt);
    EXPECT_EQ(again.Get(), "hunter two");
    EXPECT_EQ(again.GetRef(), "hunter two") << "a read in place deciphers too";
}

TEST_F(Prefs, ACorruptedEncipheredValueIsReportedAndRemoved) {
    // The first text is the one from the test above, read here with a different salt, and the last
    // is no Base64 at all. Each is removed by the read that reports it.
    for (const char* stored : {"OxMPBtEaDKUSZ6D4wnh9Fc==", "c2hvcnQ=", "not Base64!"}) {
        Preferences::SetString("password", stored);
        // The definition lives for this one statement, which frees the key for the next round.
        EXPECT_EQ(EncryptedStringPrefDefinition::SystemPref("password", "another salt", std::nullopt).Get(),
                  std::nullopt);
        EXPECT_EQ(Logged::Take("Stored value for password is corrupted!"), 1) << stored;
        EXPECT_FALSE(Preferences::HasKey("password"));
    }
}

TEST_F(Prefs, AScreenModeNeedsAllThreeOfItsEntries) {
    const ScreenSettings fallback{{800, 600}, false}, chosen{{1280, 720}, true};
    ScreenPrefsDefinition(fallback).Set(chosen);
    EXPECT_EQ(Preferences::GetInt("video.screen.resolution.y"), 720);
    EXPECT_EQ(ScreenPrefsDefinition(fallback).Get(), chosen);
    Preferences::DeleteKey("video.screen.windowed");
    // One missing entry discards the other two: the result is 800 by 600, not the stored 1280 by
    // 720 with a default window mode.
    EXPECT_EQ(ScreenPrefsDefinition(fallback).Get(), fallback);
}

}  // namespace
}  // namespace kvr::settings
