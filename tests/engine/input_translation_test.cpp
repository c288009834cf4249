/*
 * Checks the translation from SDL events to the engine's own input events. Each event passes
 * through TranslateInput, its results are submitted, and one frame is stepped before Input is
 * read.
 */
#include <SDL.h>

#include "engine/input/input.h"
#include "engine/input_translation.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

class InputTranslationTest : public testing::EngineTest {
protected:
    /// As from a window of 400 by 300 units on a display of twice the density.
    void receive(const SDL_Event& event) {
        for (const InputEvent& input : TranslateInput(event, {{400, 300}, {800, 600}})) Input::Submit(input);
        Step();
    }
};

TEST_F(InputTranslationTest, PointersArriveInPixelsFromTheBottomLeft) {
    receive(
        {.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT, .state = SDL_PRESSED, .x = 10, .y = 0}});
    EXPECT_TRUE(Input::MouseWentDown(1));
    // SDL counts from the top left in window units, and the middle of the unit is taken: (10 +
    // 0.5) * 2 = 21 and 600 - (0 + 0.5) * 2 = 599.
    EXPECT_EQ(Input::MousePosition(), Vector2(21, 599));

    receive({.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 77, .x = 0.25F, .y = 0.75F}});
    ASSERT_EQ(Input::Touches().size(), 1U);
    // Finger positions are fractions of the window: 0.25 * 800 = 200 and (1 - 0.75) * 600 = 150.
    EXPECT_EQ(Input::Touches()[0].position, Vector2(200, 150));
}

TEST_F(InputTranslationTest, KeysAndSticksKeepTheirMeaning) {
    const std::pair<SDL_Keycode, KeyCode> keys[] = {{SDLK_m, KeyCode::M},
                                                    {SDLK_BACKQUOTE, KeyCode::BackQuote},
                                                    {SDLK_F5, KeyCode::F5},
                                                    {SDLK_AC_BACK, KeyCode::Escape}};
    for (const auto& [symbol, key] : keys) {
        receive({.key = {.type = SDL_KEYDOWN, .state = SDL_PRESSED, .keysym = {.sym = symbol}}});
        EXPECT_TRUE(Input::KeyWentDown(key)) << symbol;
    }
    // SDL's vertical stick axis is negative upwards, so the sign flips. The lowest value is one
    // further from zero than the highest, yet must still give exactly 1.
    receive({.caxis = {.type = SDL_CONTROLLERAXISMOTION, .axis = SDL_CONTROLLER_AXIS_LEFTY, .value = -32768}});
    EXPECT_EQ(Input::RawAxisValue("Vertical"), 1);
}

}  // namespace
}  // namespace kvr::engine
