/*
 * Enters component and asset types in the engine's type registry, for this library alone or for
 * the whole app. The library's types are grouped by area, with tooltips and widgets left to
 * functions of their own, and the app-wide function calls each library's registration in turn.
 * Registering a type is separate from describing it: `Describe` tells its fields and operations,
 * the lists here make it known.
 */
#include "companion/register_types.h"

#include "app/register_types.h"
#include "boardview/register_types.h"
#include "companion/deck/ordane_card.h"
#include "companion/deck/ordane_deck.h"
#include "companion/deck/sovrane_churn.h"
#include "companion/game/leaders.h"
#include "companion/game/nectra_data_controller.h"
#include "companion/prompts/inspect_pile.h"
#include "companion/prompts/nectra_prompts.h"
#include "companion/prompts/platform_offer.h"
#include "companion/quality/quality_tiers.h"
#include "companion/screens/inspectable_pile.h"
#include "companion/screens/nectra_screen_controller.h"
#include "companion/screens/playmat_hud.h"
#include "companion/setup/choose_avatars.h"
#include "companion/setup/difficulty.h"
#include "companion/setup/first_player.h"
#include "companion/setup/landing.h"
#include "companion/setup/setup_prompts.h"
#include "companion/shell/data_controller.h"
#include "companion/shell/platform_prompts.h"
#include "companion/shell/screen_controller.h"
#include "companion/shell/sections.h"
#include "companion/startup/playden_init.h"
#include "companion/startup/plon_input_validator.h"
#include "companion/tooltips/register_types.h"
#include "companion/widgets/register_types.h"
#include "engine/types/type_registry.h"
#include "match/register_types.h"
#include "menus/register_types.h"
#include "online/register_types.h"
#include "playmat/register_types.h"
#include "rules/register_types.h"

namespace kvr::companion {

void RegisterTypes() {
    using engine::Types::Register;
    Register<PlaydenInit, PlaydenModalInitializer, PlonInputValidator>();
    // `PlaydenQualityDependentBehaviour` is absent because it is abstract and can't be created.
    // Its subclasses name it as their base in `Describe`.
    Register<PlayDenAutoDetectQuality, PlaydenAnimParamsForQuality, PlaydenEnableForQuality,
             PlaydenMeshRendererMaterialForQuality>();
    Register<CompanionsManager, NectraCompanionsSection, ResumeGameInProgress>();
    Register<NectraScreenController, NectraDataController, NectraPlaymatHUDBehavior, NectraLeaderSelection>();
    Register<OrdaneDeck, OrdaneDeckDefinition, OrdaneCard, ReshuffleOrdane, SovraneChurn>();
    // `NectraInspectablePile` is listed although the next type derives from it, since it also
    // serves as a component by itself.
    Register<NectraInspectablePile, NectraReshuffleAndInspectablePile, NectraManualReshuffle,
             NectraInspectPilePromptBehavior>();
    Register<AboutPromptBehavior, SettingsPromptBehavior, ConfirmPromptBehavior, ConfirmOrCancelPromptBehavior>();
    // The two Nectra confirm behaviours add no members to their bases, but they are distinct types
    // and so need entries of their own.
    Register<NectraResumeGamePromptBehavior, NectraSettingsPromptBehavior, NectraConfirmPromptBehavior,
             NectraConfirmOrCancelPromptBehavior>();
    // `NectraUpsellPanelAnalytics` belongs to the panel's content and not to the prompt's
    // behaviour, which never mentions it.
    Register<NectraLandingBehavior, NectraPlaydenUpsellPromptBehavior, NectraUpsellPanelAnalytics>();
    Register<NectraChooseLeaderPromptBehavior, NectraChooseRivalsPromptBehavior, NectraDifficultyPromptBehavior>();
    Register<NectraTessmarksPromptBehavior, NectraOrdaneSetupPromptBehavior>();
    Register<NectraFirstPlayerPromptBehavior, NectraRandomFirstPlayerPromptBehavior>();
    // A new tooltip or widget type goes into the list behind these calls, not into the groups
    // above.
    RegisterTooltipTypes();
    RegisterWidgetTypes();
}

// The framework is registered ahead of the libraries that build on it.
void RegisterAllTypes() {
    app::RegisterFrameworkTypes();
    online::RegisterTypes();
    rules::RegisterTypes();
    match::RegisterTypes();
    menus::RegisterTypes();
    // Unqualified, so this is the function above and not one of its namesakes in the other
    // libraries.
    RegisterTypes();
    boardview::RegisterTypes();
    playmat::RegisterTypes();
}

}  // namespace kvr::companion
