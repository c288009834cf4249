#pragma once

namespace kvr::menus {

/// The sign-in form, sign-out and the account records.
void RegisterAccountTypes();

}  // namespace kvr::menus
