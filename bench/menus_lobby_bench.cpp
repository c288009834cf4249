#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "allocations.h"
#include "app/preferences/prefs.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/scene/instantiate.h"
#include "menus/account/login_form.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/main/game_select_menu.h"
#include "support/menus/lobby_menus_test.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

std::vector<std::string> gamesOf(int count) {
    std::vector<std::string> games;
    games.reserve(count);
    for (int game = 0; game < count; ++game) {
        games.push_back(LobbyFrames::Game(1000 + game, 3, {{2 + game % 5, "Host" + std::to_string(game % 5)}},
                                          game % 2 ? "Live" : "Casual", game % 3 == 0));
    }
    return games;
}

/// The live lobby open on an empty list, with the lobby peer ready to push a list of 1,000 games.
struct OpenLobby : LobbyMenusTest {
    OpenLobby() {
        SetUp();
        openLobby({});
        ready = screen().GameListInitialized() && screen().Rows().empty();
        list = LobbyFrames::List(gamesOf(1000));
    }
    void TestBody() override {}

    using LobbyMenusTest::screen;

    /// Answers the wall time of instantiating the row template 1,000 times in the lobby's list, as the list does for
    /// new games; then destroys the rows again.
    double rowTemplateTimes1000() {
        const Ref<Transform> parent(screen().listContainer->transform());
        rows.reserve(1000);
        const auto start = Clock::now();
        for (int row = 0; row < 1000; ++row) rows.push_back(Instantiate(screen().rowTemplate, parent));
        const double seconds = secondsSince(start);
        for (const auto& row : rows) Destroy(row->sceneObject());
        rows.clear();
        Step();
        return seconds;
    }

    void dropRows() {
        for (const auto& [id, row] : screen().Rows()) {
            if (row) Destroy(row->sceneObject());
        }
        screen().clearCachedLobbies();
        Step();
    }

    /// Pushes the list and answers the wall time of the one frame that takes it in; the frame's decoding is done on
    /// the socket's thread before.
    double frameThatTakesTheList() {
        lobby.Push(list);
        if (!WaitFor([&] { return screen().PendingMessages() > 0; })) return -1;
        for (int frame = 0; frame < 64; ++frame) {
            const auto start = Clock::now();
            Step();
            const double seconds = secondsSince(start);
            if (screen().PendingMessages() == 0) return seconds;
        }
        return -1;
    }

    bool ready = false;
    std::string list;
    std::vector<Ref<OnlineGameMenuItem>> rows;
};

/// The measure that the list is held to: the row template instantiated 1,000 times in the lobby's list.
void LobbyRowTemplateTimes1000(benchmark::State& state) {
    OpenLobby app;
    if (!app.ready) return state.SkipWithError("The lobby did not open.");
    for (auto _ : state) state.SetIterationTime(app.rowTemplateTimes1000());
}
BENCHMARK(LobbyRowTemplateTimes1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The frame in which the lobby takes a list of 1,000 new games.
void LobbyGameListOf1000(benchmark::State& state) {
    OpenLobby app;
    if (!app.ready) return state.SkipWithError("The lobby did not open.");
    for (auto _ : state) {
        const double seconds = app.frameThatTakesTheList();
        if (seconds < 0 || app.screen().Rows().size() != 1000) return state.SkipWithError("The list was not taken.");
        state.SetIterationTime(seconds);
        app.dropRows();
    }
}
BENCHMARK(LobbyGameListOf1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The list's frame against the row template, measured by turns in one run. The machine's speed drifts over seconds
/// with what else runs on it, so that two measures taken seconds apart can differ by half for the same code, while
/// a ratio of two measures a frame apart holds. Reports the medians of both and of their ratios; the bound is on
/// "ratio".
void LobbyGameListOf1000PerRowTemplateTimes1000(benchmark::State& state) {
    OpenLobby app;
    if (!app.ready) return state.SkipWithError("The lobby did not open.");
    std::vector<double> instantiations, frames, ratios;
    for (auto _ : state) {
        const double instantiating = app.rowTemplateTimes1000();
        const double frame = app.frameThatTakesTheList();
        if (frame < 0 || app.screen().Rows().size() != 1000) return state.SkipWithError("The list was not taken.");
        app.dropRows();
        state.SetIterationTime(frame);
        instantiations.push_back(instantiating);
        frames.push_back(frame);
        ratios.push_back(frame / instantiating);
    }
    state.counters["rowTemplateMs"] = medianOf(instantiations) * 1e3;
    state.counters["listMs"] = medianOf(frames) * 1e3;
    state.counters["ratio"] = medianOf(ratios);
}
BENCHMARK(LobbyGameListOf1000PerRowTemplateTimes1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(4.0);

/// The frame in which the lobby takes the same list again, every game already listed.
void LobbyGameListOf1000Again(benchmark::State& state) {
    OpenLobby app;
    if (!app.ready) return state.SkipWithError("The lobby did not open.");
    if (app.frameThatTakesTheList() < 0) return state.SkipWithError("The list was not taken.");
    for (auto _ : state) {
        const double seconds = app.frameThatTakesTheList();
        if (seconds < 0 || app.screen().Rows().size() != 1000) return state.SkipWithError("The list was not taken.");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(LobbyGameListOf1000Again)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// An idle frame of the lobby that lists 1,000 games, to tell the list's work from the frame's own.
void LobbyIdleFrameWith1000Games(benchmark::State& state) {
    OpenLobby app;
    if (!app.ready || app.frameThatTakesTheList() < 0) return state.SkipWithError("The list was not taken.");
    for (auto _ : state) app.Step();
}
BENCHMARK(LobbyIdleFrameWith1000Games)->Unit(benchmark::kMicrosecond);

/// "Menus" at its main menu, signed in under a remembered screen name.
struct IdleMainMenu : MenusTest {
    IdleMainMenu() {
        LaunchShippedMenus();
        app::Prefs::Get().RememberedScreenname.Set("A remembered screen name");
        app::Prefs::Get().RememberedScreennameID.Set("0123456789abcdef0123");
        StepFor(1);
        Settle();
    }
    void TestBody() override {}

    /// The bar, the main menu's account checks and the games badge, switched on or off.
    void enableChecks(bool on) {
        for (const auto& bar : Scenes::FindComponents<GlobalNav>()) bar->SetEnabled(on);
        for (const auto& menu : Scenes::FindComponents<GameSelectMenu>()) menu->SetEnabled(on);
        for (const auto& badge : Scenes::FindComponents<ContinueGamesBadge>()) badge->SetEnabled(on);
    }

    /// Opens the sign-in form, pastes the e-mail and goes back to the main menu.
    void pasteEmail(const std::string& email) {
        Tap("SignIn");
        core::Finder::FindOrThrow<LoginForm>()->emailInput->SetText(email);
        Step();
        Tap("Back");
        Settle();
    }
};

void idleMainMenuFrame(benchmark::State& state, bool checks, int emailLength) {
    IdleMainMenu app;
    if (!ui::DialogRenderer::IsOpen<GameSelectMenu>()) return state.SkipWithError("The main menu did not open.");
    if (emailLength) app.pasteEmail(std::string(emailLength - 13, 'a') + "@example.test");
    app.enableChecks(checks);
    app.Step(64);
    {
        const bench::AllocationCounter allocations(state);
        for (auto _ : state) app.Step();
    }
    if (!ui::DialogRenderer::IsOpen<GameSelectMenu>()) state.SkipWithError("The main menu closed.");
}

void MainMenuIdleFrameWithoutChecks(benchmark::State& state) {
    idleMainMenuFrame(state, false, 0);
}
BENCHMARK(MainMenuIdleFrameWithoutChecks)->Unit(benchmark::kMicrosecond);

void MainMenuIdleFrame(benchmark::State& state) {
    idleMainMenuFrame(state, true, 0);
}
BENCHMARK(MainMenuIdleFrame)->Unit(benchmark::kMicrosecond);

void MainMenuIdleFrameAfterAPasted10000CharacterEmail(benchmark::State& state) {
    idleMainMenuFrame(state, true, 10'000);
}
BENCHMARK(MainMenuIdleFrameAfterAPasted10000CharacterEmail)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kvr::testing
