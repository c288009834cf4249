#pragma once

namespace kvr::engine {

void RegisterCanvasTypes();

}  // namespace kvr::engine
