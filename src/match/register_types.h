#pragma once

namespace kvr::match {

/// Registers the match's types and its message and sequence commands; the command tables are built at the end of the
/// start-up scan.
void RegisterTypes();

}  // namespace kvr::match
