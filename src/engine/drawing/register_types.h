#pragma once

namespace kvr::engine {

/// The components and assets of drawing, and the picture and font formats.
void RegisterDrawingTypes();

}  // namespace kvr::engine
