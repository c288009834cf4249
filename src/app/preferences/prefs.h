/*
 * Gathers the app's stored preferences and configuration values in one object, whose members are
 * built in the order of their declaration. Preferences come first, then the `configuration` member
 * opens the configuration file as a side effect of being constructed, and the configuration values
 * follow. The later preferences that take `SettingNamespace.Setting()` as an argument stand below
 * that value for the same reason. Callers fetch the object with `Get()` and work on its members
 * directly, while the two last-account functions are static and never touch the table.
 */
#pragma once

#include <string>

#include "content/localization/text_localization.h"
#include "core/platform/device_identity.h"
#include "engine/base/global.h"
#include "engine/device/application.h"
#include "settings/config/config_definition.h"
#include "settings/preferences/encrypted_setting.h"
#include "settings/preferences/pref_definition.h"
#include "settings/preferences/screen_settings.h"

namespace kvr::app {

/// Every preference and configuration value of the app: `Prefs::Get().MusicMuted.Set(true)`.
/// The first use builds the table, from top to bottom, and opens "game.cfg". Main thread only.
class Prefs {
    using BoolPref = settings::BoolPrefDefinition;
    using IntPref = settings::IntPrefDefinition;
    using FloatPref = settings::FloatPrefDefinition;
    using TextPref = settings::StringPrefDefinition;
    using LocalePref = settings::EnumPrefDefinition<content::Locale>;
    using Secret = settings::EncryptedStringPrefDefinition;
    using BoolConfig = settings::BoolConfigDefinition;
    using IntConfig = settings::IntConfigDefinition;
    using TextConfig = settings::StringConfigDefinition;

public:
    /// The device preference that holds the id of the account that was signed in last.
    static constexpr const char* LastAccountKey = "LastAccount";

    // Keep the result as a reference. The members are held by value, so a copy of the table would
    // be a second set of definitions beside the shared one.
    static Prefs& Get();

    /// A number kept for the last account. What was stored before anyone signed in goes to the first account to ask.
    static int GetLastAccountInt(const std::string& prefName, int defaultValue);
    // Writes to the slot of the account that `LastAccountKey` names at the moment of the call, so
    // that key has to be up to date first. It does not move a number stored before sign-in; only
    // the getter does that.
    static void SetLastAccountInt(const std::string& prefName, int value);

private:
    // Lets `engine::Global` reach the private constructor, which otherwise keeps other code from
    // building another table and opening the configuration again.
    friend class engine::Global<Prefs>;
    Prefs();

public:
    // Game set-up, sound, screen and what the player has seen.
    BoolPref OfflineGameRandomSuits = BoolPref::SystemPref("offlineGameRandomSuits", false);
    // The string is the stored key. Changing it leaves the value already on a device behind, and
    // the setting starts again from its default, here 1.
    IntPref OfflineGameAILevel = IntPref::SystemPref("offlineGameAILevel", 1);
    IntPref OfflineGamePlayer0Faction = IntPref::SystemPref("OfflineGamePlayer0Faction", -1);
    IntPref OfflineGamePlayer1Faction = IntPref::SystemPref("OfflineGamePlayer1Faction", -1);
    IntPref OfflineGamePlayer2Faction = IntPref::SystemPref("OfflineGamePlayer2Faction", -1);
    IntPref OfflineGamePlayer3Faction = IntPref::SystemPref("OfflineGamePlayer3Faction", -1);
    // Seats are numbered from 0, but only 1 to 3 have a closed flag. Code that goes over the seats
    // has to leave seat 0 out here, though it has a faction like the others.
    BoolPref OfflineGamePlayer1Closed = BoolPref::SystemPref("offlineGamePlayer1Closed", false);
    BoolPref OfflineGamePlayer2Closed = BoolPref::SystemPref("offlineGamePlayer2Closed", false);
    BoolPref OfflineGamePlayer3Closed = BoolPref::SystemPref("offlineGamePlayer3Closed", false);
    BoolPref OnlineGameRandomSuits = BoolPref::SystemPref("onlineGameRandomSuits", false);
    IntPref OnlineGameAILevel = IntPref::SystemPref("onlineGameAILevel", 1);
    // Volume and mute are separate values, so muting does not overwrite the chosen volume and
    // unmuting can return to it.
    FloatPref MusicVolume = FloatPref::SystemPref("musicVolume", 0.5F);
    BoolPref MusicMuted = BoolPref::SystemPref("musicMuted", false);
    FloatPref SFXVolume = FloatPref::SystemPref("sfxVolume", 0.5F);
    BoolPref SFXMuted = BoolPref::SystemPref("sfxMuted", false);
    settings::ScreenPrefsDefinition Screen;
    BoolPref ShowTutorialClient = BoolPref::SystemPref("showTutorial", true);
    BoolPref ShowPrompts = BoolPref::SystemPref("showPrompts", true);
    IntPref SelectedTray = IntPref::UserPref("SelectedTray", -1);
    IntPref SoloAILevel = IntPref::SystemPref("SoloAILevel", 0);
    TextPref ProcessedGameResults = TextPref::UserPref("processedGameResults", "");
    TextPref DismissedMOTD = TextPref::SystemPref("DismissedMOTD", "0");
    TextPref SeenCatalogTitles = TextPref::SystemPref("SeenCatalogTitles", "");
    IntPref NumPnPPlayers = IntPref::SystemPref("NumPnPPlayers", 4);
    // The default is the text "-1" and not an empty string, so a test for emptiness does not tell
    // that nothing has been stored yet.
    TextPref RecentLobbyChatTimestamp = TextPref::SystemPref("RecentLobbyChatTimestamp", "-1");
    IntPref QualityPreference = IntPref::SystemPref("QualityPreference", -1);
    TextPref CurrentDownloadedOstrelByteImages = TextPref::SystemPref("CurrentDownloadedOstrelByteImages", "");

private:
    /// Everything below needs the configuration open.
    struct OpenConfiguration {
        // The struct holds no data; it is a member only so that this constructor runs at a fixed
        // point, after the preferences above and before the first configuration value. Moving
        // `configuration` further down would construct values such as `GatewayHostname` before the
        // file is opened. Code called from here must not use the members below, which do not exist
        // yet.
        OpenConfiguration();
    } configuration;

public:
    // Servers and switches.
    TextConfig GatewayHostname{"GatewayHostname", std::nullopt};
    TextConfig PlatformAuthURL{"PlatformAuthURL", "https://api.playden.invalid/prod"};
    TextConfig PlatformScoreboardURL{"PlatformScoreboardURL", "https://api.playden.invalid/prod"};
    TextConfig SocialService{"SocialService", "wss://social.playden.invalid/Prod"};
    // `std::nullopt` means that no default is given, which is not the same as the empty string
    // that `UpdateCheckURL` has.
    TextConfig AssetURL{"assetURL", std::nullopt};
    TextConfig VersionURL{"versionURL", std::nullopt};
    BoolConfig EnableMultiTouch{"EnableMultiTouch", true};
    BoolConfig NetworkLogging{"NetworkLogging", false};
    BoolConfig AllowDiagnostics{"AllowDiagnostics", false};
    // The key is shorter than the member's name: the configuration has to say
    // "SupportLegacySaves".
    BoolConfig SupportLegacySaveFiles{"SupportLegacySaves", false};
    TextConfig NotificationURL{"NotificationURL", "https://api.playden.invalid/prod/notifications/v1/"};
    TextConfig MatchmakingURL{"MatchmakingURL", "https://api.playden.invalid/prod/matchmaking/v1/"};
    TextConfig GameURL{"GameURL", "https://api.playden.invalid/prod/game/v1/"};
    TextConfig ChallengeURL{"ChallengeURL", "https://api.playden.invalid/prod/challenge/v1/"};
    TextConfig LobbyURL{"LobbyURL", "wss://lobby.playden.invalid/Prod"};
    BoolConfig UseSteam{"UseSteam", true};
    TextConfig BroadcastingAssetURL{"BroadcastingAssetURL", ""};
    TextConfig BroadcastingVersionURL{"BroadcastingVersionURL", ""};
    TextConfig UpdateCheckURL{"UpdateCheckURL", ""};
    TextConfig OstrelBytesURL{"OstrelBytesURL", "https://api.playden.invalid/prod/game/v1/"};
    TextConfig OstrelBytesImageURL{"OstrelBytesImageURL", "https://content.playden.invalid"};
    TextConfig EulaAgreementUrl{"EulaAgreementUrl", "https://www.playden.invalid/eula"};
    // This preference and `AcceptedEULA` stand among the configuration values but pass no
    // namespace, so a change of `SettingNamespace` does not separate their values.
    BoolPref ForceUpdatePrompt = BoolPref::SystemPref("ForceUpdatePrompt", false);
    BoolPref AcceptedEULA = BoolPref::UserPref("AcceptedEULA", false);
    TextConfig FeedbackNotificationAPIKey{"FeedbackNotificationAPIKey", ""};
    BoolConfig DisablePlatformSocial{"DisablePlatformSocial", false};
    // Has to stay above every member that calls `SettingNamespace.Setting()`, and below
    // `configuration`. Members are constructed from top to bottom, so a preference placed higher
    // would call into an object that has not been built.
    TextConfig SettingNamespace{"SettingNamespace", ""};
    TextConfig Environment{"Environment", "Prod"};

    // Stored apart for each `SettingNamespace`.
    BoolPref RememberAutoLogin = BoolPref::SystemPref("rememberLogin", false, SettingNamespace.Setting());
    TextPref RememberedUser = TextPref::SystemPref("rememberedUser", "", SettingNamespace.Setting());
    TextPref RememberedScreenname = TextPref::SystemPref("rememberedScreenname", "", SettingNamespace.Setting());
    TextPref RememberedScreennameID = TextPref::SystemPref("rememberedScreennameID", "", SettingNamespace.Setting());
    // Takes one argument more than its neighbours: the device's identifier comes second, ahead of
    // a default that is `std::nullopt` and not an empty string. The identifier is fetched while
    // the table is being built.
    Secret RememberedPassword = Secret::SystemPref("rememberedPassword", core::DeviceUniqueIdentifier::ID(),
                                                   std::nullopt, SettingNamespace.Setting());
    IntPref SignificantEventCount = IntPref::SystemPref("significantEventCount", 0, SettingNamespace.Setting());
    LocalePref SavedLocale = LocalePref::SystemPref("SavedLocale", content::Locale::xx_XX, SettingNamespace.Setting());
    // The members count from 1 and the keys from 0: user 1 is stored under
    // "rememberedPassAndPlay0" and user 4 under "rememberedPassAndPlay3". Making the two agree by
    // changing the keys would give each user the name of the next.
    TextPref RememberedPassAndPlayUser1 =
        TextPref::SystemPref("rememberedPassAndPlay0", "", SettingNamespace.Setting());
    TextPref RememberedPassAndPlayUser2 =
        TextPref::SystemPref("rememberedPassAndPlay1", "", SettingNamespace.Setting());
    TextPref RememberedPassAndPlayUser3 =
        TextPref::SystemPref("rememberedPassAndPlay2", "", SettingNamespace.Setting());
    TextPref RememberedPassAndPlayUser4 =
        TextPref::SystemPref("rememberedPassAndPlay3", "", SettingNamespace.Setting());
    // Shifted by one in the same way. The default is true, so a place counts as selected until
    // something else is stored, even while its user is still empty.
    BoolPref RememberedPassAndPlaySelected1 =
        BoolPref::SystemPref("rememberedPassAndPlaySelected0", true, SettingNamespace.Setting());
    BoolPref RememberedPassAndPlaySelected2 =
        BoolPref::SystemPref("rememberedPassAndPlaySelected1", true, SettingNamespace.Setting());
    BoolPref RememberedPassAndPlaySelected3 =
        BoolPref::SystemPref("rememberedPassAndPlaySelected2", true, SettingNamespace.Setting());
    BoolPref RememberedPassAndPlaySelected4 =
        BoolPref::SystemPref("rememberedPassAndPlaySelected3", true, SettingNamespace.Setting());
    BoolPref LastLoginHadGamesToContinue =
        BoolPref::SystemPref("LastLoginHadGamesToContinue", false, SettingNamespace.Setting());

    // Crash reports, analytics and testing.
    TextConfig IOSAppSecret{"IOSAppSecret", ""};
    TextConfig AndroidAppSecret{"AndroidAppSecret", ""};
    TextConfig UWPAppSecret{"UWPAppSecret", ""};
    TextConfig WindowsAppSecret{"WindowsAppSecret", ""};
    TextConfig MacAppSecret{"MacAppSecret", ""};
    TextConfig HockeyAppID{"HockeyAppID", ""};
    TextConfig PlatformScoreboardClient{"PlatformScoreboardClient", ""};
    BoolConfig forceDigest{"forceDigest", false};
    IntConfig GatewayPort{"GatewayPort", 39389};
    // Worded as a negative, so the default of true means off, whereas true in `AnalyticsEnabled`
    // means on.
    BoolConfig DisableBugManager{"DisableBugManager", true};
    IntConfig BugManagerLevel{"BugManagerLevel", 1};
    BoolConfig AnalyticsEnabled{"AnalyticsEnabled", true};
    TextConfig AnalyticsURL{"AnalyticsURL", "https://api.playden.invalid/prod/analytics/v1/collector"};
    TextConfig AnalyticsAuth{"AnalyticsAuth", ""};
    TextConfig AnalyticsGame{"AnalyticsGame", "fensk"};
    BoolConfig TempraLogging{"TempraLogging", false};
    TextConfig CommerceTestingIP{"commerceTestingIP", ""};
    // The default is computed when the table is built: true inside the editor and false elsewhere.
    BoolConfig SkipLogos{"skipLogos", engine::Application::IsEditor()};
    BoolPref LastVersusRanked = BoolPref::UserPref("lastVersusRanked", false);
    // The key shares no wording with "MOTD", so look for "BroadcastingCachedVersion" when tracing
    // the stored value. It takes no namespace either.
    TextPref CachedMOTDVersion = TextPref::SystemPref("BroadcastingCachedVersion", "");
};

}  // namespace kvr::app
