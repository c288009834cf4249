#pragma once

namespace kvr::match {

/// The per-match message store and its session listener.
void RegisterPipelineTypes();

}  // namespace kvr::match
