/*
 * Makes the news menu's components, messages and predicates known to the engine's type registry
 * through one function, in several batches.
 */
#include "menus/news/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/news/ostrel_bytes_messages.h"
#include "menus/news/ostrel_bytes_provider.h"
#include "menus/news/tile_dialogs.h"
#include "menus/news/tile_views.h"

namespace kvr::menus {

void RegisterNewsTypes() {
    using engine::Types::Register;
    Register<OstrelBytesProvider, OstrelBytesTileProvider>();
    Register<OstrelByteImageRenderer, OstrelBytesImageRenderer, OstrelBytesNameRenderer, OstrelBytesDescriptionRenderer,
             OstrelBytesURLRenderer, OstrelByteLayoutFilter>();
    Register<OstrelBytesTilesDialogRenderer, OstrelBytesAlertDialogRenderer, OstrelBytesNewsTilesDialogRenderer>();
    // These four are the concrete openers. Their bases DisplayOstrelBytesTilesOnSelect,
    // DisplayOstrelBytesAlertOnSelect and ShowOstrelByteNews are not listed, so a new opener
    // derived from them needs its own entry.
    Register<DisplayOstrelBytesNewsDialogRendererOnSelect, ShowOstrelBytesTilesPrompt,
             DisplayOstrelBytesesAlertDialogRendererOnSelect, ShowOstrelBytesNewsSubpage>();
    Register<OstrelByteSubpageLinkController, OstrelByteNewTileBehaviour, SendOstrelByteTileAnalytics,
             OstrelBytesTilesPromptBehavior>();
    // OstrelBytesFound also arrives on the session, where OstrelBytesProvider takes it when
    // requestOnStart is false.
    Register<OstrelBytesFound, GetOstrelBytes>();
    Register<AllProductsPredicate, AnyProductPredicate, SingleProductPredicate>();
}

}  // namespace kvr::menus
