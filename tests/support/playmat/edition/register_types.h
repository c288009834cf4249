#pragma once

namespace kvr::testing {

/// Registers the edition's match screen: its view commands, its results, and its command for the end of a match in
/// place of the client's. Before the one building of the message-command table.
void RegisterEditionPlaymatTypes();

}  // namespace kvr::testing
