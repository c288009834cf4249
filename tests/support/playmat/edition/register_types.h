#pragma once

namespace kvr::testing {

/// Registers the edition's match screen: its view commands, its results, and its command for the end of a match in
/// place of the client's. Before the one building of the message-command table.
void RegisterEditionPlaymatTypes();
/// The texts that the edition's match screen shows; after the launch, which loads the app's own.
void AddEditionTexts();

}  // namespace kvr::testing
