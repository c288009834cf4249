/*
 * Hands the dialogs and components of the options to the type registry in one call.
 */
#include "menus/options/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/options/audio_options.h"
#include "menus/options/options_menus.h"
#include "menus/options/tray_selection.h"
#include "menus/options/video_options.h"

namespace kvr::menus {

void RegisterOptionsTypes() {
    // A new options class with a Describe of its own has to be added to this list to be registered
    // here.
    engine::Types::Register<OptionsMenuRenderer, OptionsPlaymatRenderer, OfflineOptionsMenu, OptionsMenuButton,
                            PemmetOptionsMenuController, PlatformChallengeRenderer, AudioOptionsRenderer,
                            GameOptionsRenderer, SoundOptionsRenderer, VideoOptionsRenderer,
                            ConfirmScreenChangeDialogRenderer, TraySelectionDialog>();
}

}  // namespace kvr::menus
