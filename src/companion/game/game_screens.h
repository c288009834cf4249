#pragma once

namespace kvr::companion {

/// What the landing, the setup and their prompts ask of the screens of a game.
class GameScreens {
public:
    virtual ~GameScreens() = default;

    /// Restores the saved game and shows it; without one, nothing happens.
    virtual void ResumeGame() = 0;
    /// The number of human players is not needed to show the playmat.
    virtual void GotoPlaymat(int humanPlayers) = 0;

    /// The platform's offer has fallen due at this start.
    bool UpsellToPlayden = false;
};

}  // namespace kvr::companion
