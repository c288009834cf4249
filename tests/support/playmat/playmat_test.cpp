#include "support/playmat/playmat_test.h"

#include "app/register_types.h"
#include "boardview/register_types.h"
#include "core/localization/l.h"
#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "engine/types/type_registry.h"
#include "match/register_types.h"
#include "playmat/register_types.h"
#include "support/net/session_test.h"
#include "support/playmat/board_stand_ins.h"
#include "support/playmat/plain_dialog.h"
#include "support/playmat/timer_display.h"
#include "support/source_folder.h"

namespace kvr::testing {

using namespace engine;

PlaymatTest::PlaymatTest() {
    Resources::AddFolder(SourceFolder() / "tests/support/playmat/assets");
    RegisterNetTypes();
    match::RegisterTypes();
    boardview::RegisterTypes();
    app::RegisterTypes();
    playmat::RegisterTypes();
    // These two types exist only for tests, so none of the registrations above covers them.
    Types::Register<TestTimerDisplay, PlainDialog>();
    RegisterPlaymatStandIns();
    // The scene's own texts; a test adds those of its cut-scenes and pop-ups.
    core::L::Localizer().SetPairs({{"playmat.hint.tap", "Tap a card to choose it, hold it to read it."},
                                   {"playmat.hint.press", "Press a button to choose a card."},
                                   {"playmat.resign.question", "Resign this match? It counts as a loss."},
                                   {"playmat.resign", "Resign"},
                                   {"playmat.cancel", "Keep playing"},
                                   {"playmat.menus", "To the menus"},
                                   {"playmat.resigned.change", "Rating change"},
                                   {"playmat.resigned.score", "New rating"},
                                   {"playmat.handover", "Pass the device to"}});
    RunOn(Tablet);
}

// Loads additively, so that objects the test has already made stay in place. The two steps run
// frames, which gives the loaded objects the chance to start before the call returns.
void PlaymatTest::LoadScene(const std::string& name) {
    Scenes::Load(name, LoadSceneMode::Additive);
    Step(2);
}

}  // namespace kvr::testing
