#pragma once

namespace kvr::menus {

/// Tells the player that this edition plays no match on screen: the answer of the entries that would start one
/// (the tutorial, a solo or campaign game, a pass-and-play game) until a game edition supplies the match.
void ShowNoEditionNotice();

inline constexpr const char* NoEditionTitleKey = "menus.noEdition.title";
inline constexpr const char* NoEditionKey = "menus.noEdition";

}  // namespace kvr::menus
