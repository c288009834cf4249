#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/function_ref.h"
#include "engine/drawing/pictures/picture.h"
#include "engine/files/files.h"

namespace kvr::engine {

/// Vector art as earlier runs rasterised it, a file for each document and size, so that the app rasterises each only
/// once. A file that is damaged, foreign or of another rasteriser is ignored and written afresh, and a folder that is
/// missing, unreadable or read-only costs only the time.
///
/// The cache also lists the pictures that a run's first screen asks for, and the next run reads those on a worker from
/// the moment it starts, so that they are there before that screen asks again.
///
/// Cards that grow and shrink on the screen leave an entry at each size that they were drawn at, so the folder is kept
/// to a size: when a run starts, a worker removes the entries that were least recently used, beyond `mostBytes` in all,
/// and never those that the first screen asked for.
class PictureCache {
public:
    static constexpr std::uintmax_t MostBytes = std::uintmax_t{64} << 20;

    /// An entry that was checked and left in its file, so that its pixels can go to the device a band at a time
    /// instead of being held whole.
    struct Unread {
        std::filesystem::path path;
        std::string key;
        Vector2Int size;
    };

    /// A picture as read or drawn, and where a new one is still to be written.
    struct Found {
        /// Null for an entry left `unread`.
        std::shared_ptr<const Picture> picture;
        /// Empty for a picture that was read.
        std::string newKey;
        std::filesystem::path path;
        std::optional<Unread> unread;
        /// A new entry left in its file: the file that `unread` names, until `Keep` puts it in its place.
        std::shared_ptr<Files::UnfinishedWrite> unfinished;
    };

    /// Removes what writes that a kill cut short left behind, and starts reading what the last run's first screen
    /// asked for. Copies share what is read.
    explicit PictureCache(std::filesystem::path folder, std::uintmax_t mostBytes = MostBytes);

    /// As `Picture::RasteriseSvg`; a new picture is written on a worker thread, which shares it until then rather than
    /// holding a copy. Main thread only.
    std::shared_ptr<const Picture> RasteriseSvg(std::string_view document, Vector2Int size);
    /// The first half of `RasteriseSvg`, which any thread may run, even several at once. With `leaveKeptInFile`, an
    /// entry that is kept is checked but not read, and a new one goes to its file as it is drawn and is left there
    /// too, unless the folder cannot take it.
    Found Find(std::string_view document, Vector2Int size, bool leaveKeptInFile = false) const;
    /// Hands the rows of an entry to `use` a band at a time, from the top, in a buffer that `use` may change. False
    /// when the entry has changed since `Find` checked it; `use` may then have had some of its rows. Any thread.
    static bool ReadInBands(const Unread& entry, FunctionRef<void(int top, std::span<Color32> rows)> use);
    /// The second half: starts writing a new entry, or putting one left in its file in place once it has been read.
    /// Main thread only.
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
