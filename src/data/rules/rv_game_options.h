#pragma once

/// The keys of a match's options, and two of their values. Keys and values compare exactly; flags are "True" or
/// "False".
namespace kvr::data::RVGameOptions {

inline constexpr const char* AILevel = "aiLevel";
inline constexpr const char* IsTutorial = "isTutorial";
inline constexpr const char* TutorialProgression = "TutorialProgression";
/// "Solo", "Friend" or "Live".
inline constexpr const char* MatchType = "matchType";
inline constexpr const char* GameType = "gameType";
inline constexpr const char* IsPassAndPlay = "isPassAndPlay";
inline constexpr const char* IsPBM = "isPBM";
/// The game type of a play-by-mail game.
inline constexpr const char* PBM = "PBM";
inline constexpr const char* Match = "match";
inline constexpr const char* SceneName = "sceneName";
inline constexpr const char* Tutorial = "tutorial";
inline constexpr const char* Default = "";
inline constexpr const char* AIPlayers = "AIPlayers";
inline constexpr const char* FriendGame = "FriendGame";
inline constexpr const char* WaitForPlayers = "waitForPlayers";
inline constexpr const char* CreatorID = "CreatorID";
inline constexpr const char* IsCampaign = "isCampaign";
inline constexpr const char* Scenario = "scenario";

}  // namespace kvr::data::RVGameOptions
