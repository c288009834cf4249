#pragma once

namespace kvr::boardview {

/// Registers the board view's components.
void RegisterTypes();

}  // namespace kvr::boardview
