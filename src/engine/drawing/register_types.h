#pragma once

namespace kvr::engine {

/// The components and assets of drawing, and the picture formats.
void RegisterDrawingTypes();

}  // namespace kvr::engine
