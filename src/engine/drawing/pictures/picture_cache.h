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
///
/// The cache also lists the pictures that a run's first screen asks for, and the next run reads those on a worker from
/// the moment it starts, so that they are there before that screen asks again.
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

    /// Removes what writes that a kill cut short left behind, and starts reading what the last run's first screen
    /// asked for. Copies share what is read.
    explicit PictureCache(std::filesystem::path folder);

    /// As `Picture::RasteriseSvg`; a new picture is written on a worker thread, which shares it until then rather than
    /// holding a copy. Main thread only.
    std::shared_ptr<const Picture> RasteriseSvg(std::string_view document, Vector2Int size);
    /// The first half of `RasteriseSvg`, which any thread may run, even several at once.
    Found Find(std::string_view document, Vector2Int size) const;
    /// The second half: starts writing a new entry. Main thread only.
    std::shared_ptr<const Picture> Keep(Found found);

    /// Starts writing the list of what has been asked for, if that holds anything that the list lacks, unless a
    /// writing of it is still under way. Main thread only.
    void ListFirstScreen();
    /// Ends the first screen: what is asked for from now on is not listed, and what was read for it and not asked for
    /// is let go. Main thread only.
    void EndFirstScreen();

private:
    struct Shelf;

    std::filesystem::path folder;
    std::shared_ptr<Shelf> shelf;
};

}  // namespace kvr::engine
