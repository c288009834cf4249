#pragma once

namespace kvr::playmat {

/// Registers the match screen's components and commands.
void RegisterTypes();

}  // namespace kvr::playmat
