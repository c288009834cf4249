/*
 * Makes the set-up menus' types known to the engine's type registry, in one group for
 * pass-and-play and the continue-or-restart question and another for configuring and setting up
 * matches.
 */
#include "menus/setup/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/continue/continue_or_restart.h"
#include "menus/setup/game_setup_dialogs.h"
#include "menus/setup/pass_and_play.h"

namespace kvr::menus {

void RegisterSetupTypes() {
    engine::Types::Register<PlayerCountToggle, PassAndPlayNameDialog, GotoPassAndPlay, ContinueOrRestartDialog>();
    engine::Types::Register<ConfigureGameDialog, PlayerSlot, MatchSetupDialog, GameTypeConfig, OnlineMatchSetupDialog,
                            PassAndPlaySetupDialog>();
}

}  // namespace kvr::menus
