#pragma once

#include "companion/deck/ordane_deck.h"
#include "companion/game/nectra_data_controller.h"
#include "companion/screens/nectra_screen_controller.h"
#include "support/companion/companion_points.h"
#include "support/engine/input_driver.h"
#include "support/engine_test.h"
#include "support/logged.h"

namespace kvr::testing {

/// The shipped app with its own scenes, played by tapping controls where they lie on the screen.
class CompanionTest : public EngineTest {
public:
    using Names = std::initializer_list<std::string_view>;

    static constexpr Names SoloSetUp = companion_points::SoloSetUp;

    CompanionTest();
    /// With no broadcast bundle, every landing says that it has no offer to show.
    ~CompanionTest() override { Logged::Take("Unable to load Popup."); }

    /// Starts the app, and lets the landing open.
    void Launch();
    /// Ends it as a kill would, and starts it again.
    void Relaunch();

    /// The middle of the control or pile of that name, when a tap there would reach it.
    static std::optional<engine::Vector2> PointOf(std::string_view name) { return companion_points::PointOf(name); }
    /// The same, once the control has come, as the playmat's buttons do a while after the playmat. Throws for one that
    /// never comes.
    engine::Vector2 PointWhenShown(std::string_view name);
    /// Waits for each in turn, taps it, and lets the screen settle. Throws for one that never comes.
    void Tap(Names names);
    void Tap(std::string_view name) { Tap({name}); }
    /// Steps until no card moves and no prompt opens or closes.
    void Settle();

    static companion::OrdaneDeck& Deck();
    static companion::NectraDataController& Data();
    static companion::NectraScreenController& Screen() { return companion_points::Screen(); }
    static std::filesystem::path SaveFile();
    static std::optional<companion::NectraModel> ReadSave(const std::filesystem::path& file = SaveFile());

    InputDriver input{*this};
};

}  // namespace kvr::testing
