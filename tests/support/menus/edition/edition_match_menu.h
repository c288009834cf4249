#pragma once

#include <string>

#include "engine/assets/scenes.h"
#include "engine/scene/component.h"
#include "menus/options/options_menus.h"

namespace kvr::testing {

/// Puts the edition's match menu on its match screen as that opens: the playmat's options of the menus library, which
/// the board's library stands below, with the resign question, the sound and display options, the rules and the
/// licence. It belongs on an object that is kept.
class EditionMatchMenu : public engine::Component {
public:
    static void Describe(engine::Type<EditionMatchMenu>& type);

    void OnCreate() override;

    /// The template of the menu's layer.
    std::string menu = "edition/menu";

private:
    void loaded(const std::string& scene, engine::LoadSceneMode mode);
};

/// The back keys of the match screen, Escape and Backspace: they go back from the dialog on top, and open the match's
/// options when none shows. A dialog that hears the back key itself is left to it.
class EditionBackKeys final : public engine::Component {
public:
    static void Describe(engine::Type<EditionBackKeys>& type);

    void OnFrame() override;

    engine::Ref<menus::OptionsPlaymatRenderer> options;
};

}  // namespace kvr::testing
