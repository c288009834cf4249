#pragma once

#include <filesystem>
#include <string_view>

#include "engine/drawing/pictures/picture.h"

namespace kvr::engine {

/// Vector art as earlier runs rasterised it, a file for each document and size, so that the app rasterises each only
/// once. A file that is damaged, foreign or of another rasteriser is ignored and written afresh, and a folder that is
/// missing, unreadable or read-only costs only the time. Main thread only.
class PictureCache {
public:
    /// Removes what writes that a kill cut short left behind.
    explicit PictureCache(std::filesystem::path folder);

    /// As `Picture::RasteriseSvg`; a new picture is written on a worker thread.
    Picture RasteriseSvg(std::string_view document, Vector2Int size);

private:
    std::filesystem::path folder;
};

}  // namespace kvr::engine
