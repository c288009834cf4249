#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/drawing/pictures/picture.h"

namespace kvr::engine {

/// Vector art as earlier runs rasterised it, a file for each document and size, so that the app rasterises each only
/// once. A file that is damaged, foreign or of another rasteriser is ignored and written afresh, and a folder that is
/// missing, unreadable or read-only costs only the time.
class PictureCache {
public:
    /// A picture as read or drawn, and where a new one is still to be written.
    struct Found {
        /// Nobody else holds one that was read; one that was drawn is shared with the writer of its entry.
        std::shared_ptr<Picture> picture;
        /// Empty for a picture that was read.
        std::string newKey;
        std::filesystem::path path;
    };

    /// Removes what writes that a kill cut short left behind.
    explicit PictureCache(std::filesystem::path folder);

    /// As `Picture::RasteriseSvg`; a new picture is written on a worker thread, which shares it until then rather than
    /// holding a copy. Main thread only.
    std::shared_ptr<const Picture> RasteriseSvg(std::string_view document, Vector2Int size);
    /// The first half of `RasteriseSvg`, which any thread may run, even several at once.
    Found Find(std::string_view document, Vector2Int size) const;
    /// The second half: starts writing a new entry. Main thread only.
    std::shared_ptr<const Picture> Keep(Found found);

private:
    std::filesystem::path folder;
};

}  // namespace kvr::engine
