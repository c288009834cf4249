#pragma once

#include <string>
#include <vector>

#include "engine/controls/input_field.h"
#include "engine/controls/toggle.h"
#include "menus/widgets/edition_notice.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// A toggle that chooses how many players share the device.
struct PlayerCountToggle {
    static void Describe(engine::Type<PlayerCountToggle>& type);

    int Count = 0;
    engine::Ref<engine::Toggle> Toggle;
};

/// Asks for the names of the players who share one device, and remembers them.
class PassAndPlayNameDialog : public ui::DialogRenderer {
public:
    static constexpr int RememberedNames = 4;

    static void Describe(engine::Type<PassAndPlayNameDialog>& type);

    engine::Routine Show() override;
    void Event_NumPlayersChanged(engine::Ref<engine::Toggle> toggle);
    static void SaveUsernamesForSlot(const std::vector<std::string>& names);
    /// A game edition starts the game here; this edition says it has none.
    virtual void GoToGame() { ShowNoEditionNotice(); }

    std::vector<engine::Ref<engine::SceneObject>> selectables;
    std::vector<engine::Ref<engine::InputField>> names;
    std::vector<PlayerCountToggle> playerCountToggles;

private:
    void showRows(int count);

    bool goingToGame = false;
};

/// A button that leads to the name dialog, after asking about a pass-and-play game of its scenario saved before.
class GotoPassAndPlay : public engine::Component {
public:
    static void Describe(engine::Type<GotoPassAndPlay>& type);

    void OnClick();
    void gotoPassAndPlay();

    std::string scenarioKey;
};

}  // namespace kvr::menus
