#pragma once

namespace kvr::online {

/// Registers the account platform, notification, matchmaking and lobby types.
void RegisterTypes();

}  // namespace kvr::online
