/*
 * Makes the solo menus' types, from the campaign to the choice of opponent, known to the engine's
 * type registry.
 */
#include "menus/solo/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/solo/solo_menus.h"

namespace kvr::menus {

void RegisterSoloTypes() {
    engine::Types::Register<SinglePlayerCampaignButton, SinglePlayerCampaignMenu, SoloGameOpponentSelectMenu,
                            SoloGameTypeSelectMenu, GotoSinglePlayerCampaign>();
}

}  // namespace kvr::menus
