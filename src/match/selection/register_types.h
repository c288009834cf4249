#pragma once

namespace kvr::match {

/// The selection's and the prediction's scene components and commands.
void RegisterSelectionTypes();
/// Their message commands, once for each engine.
void RegisterSelectionCommands();

}  // namespace kvr::match
