#pragma once

namespace kvr::menus {

/// The game set-up dialogs and the continue-or-restart question.
void RegisterSetupTypes();

}  // namespace kvr::menus
