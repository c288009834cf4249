/*
 * Checks that an SVG picture drawn at one launch is read back from its entry on disk at the next,
 * and that a bad entry leads to a redraw and not to a wrong picture. A launch is played by
 * constructing a PictureCache over the same folder, and Worker::JoinAll lets its background work
 * finish before the folder is inspected. Tests change the files between launches and compare
 * pixels with a picture drawn without the cache. Large pictures take another path: Find leaves
 * them in a file, ReadInBands delivers them, and Keep puts a new one in the entry's place.
 */
#include "engine/drawing/pictures/picture_cache.h"

#include <array>
#include <chrono>
#include <fstream>
#include <map>
#include <set>

#include "engine/crypto/digest.h"
#include "engine/files/files.h"
#include "engine/random/random.h"
#include "engine/routines/worker.h"
#include "support/engine/lost_folders.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Flag = R"(<svg viewBox="0 0 4 2"><rect width="4" height="2" fill="#00f"/>
                                     <rect width="2" height="2" fill="#f00"/></svg>)";
constexpr std::string_view Dot = R"(<svg viewBox="0 0 4 2"><circle cx="2" cy="1" r="1" fill="#0f0"/></svg>)";
// Ten times the documents' 4 by 2 view, so the flag's left 20 columns are red and pixel (0, 0)
// lies well inside them.
constexpr Vector2Int Size{40, 20};
/// Where an entry's pixels begin, and its checksum of them.
constexpr std::size_t PixelsAt = 56;
constexpr std::size_t ChecksumAt = 48;

class PictureCacheTest : public testing::EngineTest {
protected:
    /// Rasterises as a launch would, then lets the entry reach the disk.
    Picture rasterise(std::string_view document, Vector2Int size = Size) {
        // The cache is a temporary that is gone before the wait below, so a later call cannot draw
        // on its members and has to go to the folder.
        Picture picture = *PictureCache(root).RasteriseSvg(document, size);
        Worker::JoinAll();
        return picture;
    }

    std::vector<fs::path> entries() const {
        std::vector<fs::path> found;
        // A folder that was never made counts as empty, since directory_iterator would throw on
        // it. The order of the result is unspecified, so index 0 identifies an entry only while
        // the folder holds just one.
        if (fs::is_directory(root)) found.assign(fs::directory_iterator(root), {});
        return found;
    }

    bool isTheFlag(const Picture& picture) const {
        return picture.Size() == flag.Size() && std::ranges::equal(picture.Pixels(), flag.Pixels());
    }

    const fs::path root = folder.Path() / "cache" / "pictures";
    // The reference for comparisons, drawn directly and so unaffected by whatever a test does to
    // the folder.
    const Picture flag = Picture::RasteriseSvg(Flag, Size);
};

TEST_F(PictureCacheTest, KeepsAnEntryForEachDocumentAndSizeAndDrawsFromIt) {
    EXPECT_TRUE(isTheFlag(rasterise(Flag)));
    ASSERT_EQ(entries().size(), 1);
    // Taken while this is the sole entry; after the next two calls its position in the list is no
    // longer known.
    const fs::path entry = entries()[0];
    rasterise(Flag, {20, 10});
    rasterise(Dot);
    EXPECT_TRUE(isTheFlag(rasterise(Flag)));
    EXPECT_EQ(entries().size(), 3);

    // A red pixel made black, with its checksum, shows that the next launch draws from the entry.
    std::string bytes = Files::ReadAll(entry);
    // The length is given because the bytes contain zeros, at which a plain literal would end.
    ASSERT_EQ(bytes.substr(PixelsAt, 4), std::string("\xff\x00\x00\xff", 4));
    // Clears red, green and blue but leaves the alpha byte, hence the {0, 0, 0, 255} expected at
    // the end.
    bytes.replace(PixelsAt, 3, 3, '\0');
    // The checksum runs from byte 56 to the end of the file. Left as it was, it would no longer
    // match, and the entry would be redrawn in red instead of being read.
    const std::uint32_t checksum = Crc32(std::string_view(bytes).substr(PixelsAt));
    bytes.replace(ChecksumAt, sizeof checksum, reinterpret_cast<const char*>(&checksum), sizeof checksum);
    Files::WriteAtomically(entry, bytes);
    EXPECT_EQ(rasterise(Flag).At(0, 0), (Color32{0, 0, 0, 255}));
}

// What a launch's first screen asks for, the next reads from the moment it starts: here it is read while its entry
// is still there, and asked for once it has gone.
TEST_F(PictureCacheTest, WhatTheFirstScreenAskedForIsReadAheadByTheNextLaunch) {
    // The list lies beside the picture folder, not in it, so it does not add to the counts from
    // entries().
    const fs::path list = root.parent_path() / "pictures-first-screen";
    {
        PictureCache first(root);
        first.RasteriseSvg(Flag, Size);
        first.RasteriseSvg(Dot, Size);
        // Both entries must be on disk before the list is made, and the list must be finished
        // before the next launch reads it; hence a wait after each step.
        Worker::JoinAll();
        first.ListFirstScreen();
        Worker::JoinAll();
    }
    ASSERT_EQ(entries().size(), 2);
    const auto askAfterTheEntriesHaveGone = [&] {
        PictureCache next(root);
        // Without this wait the files could be removed before they had been read ahead, and Find
        // would have to draw the picture again.
        Worker::JoinAll();
        for (const fs::path& entry : entries()) fs::remove(entry);
        // An empty newKey in the result means that the picture came from the cache; a filled one
        // means that it was drawn anew.
        return next.Find(Flag, Size);
    };
    const PictureCache::Found found = askAfterTheEntriesHaveGone();
    EXPECT_TRUE(found.newKey.empty()) << "read ahead, not drawn again";
    EXPECT_TRUE(isTheFlag(*found.picture));

    // Names that are not entries', or that lead out of the folder, are passed over.
    rasterise(Flag);
    const std::string name = entries()[0].filename().string();
    // The real entry is in the folder while this list is read and goes only afterwards. The redraw
    // expected below therefore shows that none of the three lines led to it.
    Files::WriteAtomically(list, "../" + name + "\n" + name.substr(1) + "\nnonsense\n");
    EXPECT_FALSE(askAfterTheEntriesHaveGone().newKey.empty());
    // So is a damaged entry.
    rasterise(Flag);
    Files::WriteAtomically(list, name + "\n");
    std::string bytes = Files::ReadAll(entries()[0]);
    // Flips one bit of the first pixel and leaves the stored checksum alone, so the two disagree.
    bytes[PixelsAt] ^= 1;
    Files::WriteAtomically(entries()[0], bytes);
    EXPECT_FALSE(askAfterTheEntriesHaveGone().newKey.empty());

    // One larger than a band is only checked ahead, and then left in its file for the device.
    constexpr Vector2Int Large{400, 200};
    // The helper has just emptied the folder again, so the entry taken by index below is this
    // large one.
    const Picture large = rasterise(Flag, Large);
    Files::WriteAtomically(list, entries()[0].filename().string() + "\n");
    PictureCache next(root);
    Worker::JoinAll();
    // For a picture left in its file, Find fills unread instead of picture, and the pixels are
    // fetched through ReadInBands.
    const PictureCache::Found checked = next.Find(Flag, Large, /*leaveKeptInFile=*/true);
    ASSERT_TRUE(checked.unread);
    std::vector<Color32> read;
    EXPECT_TRUE(PictureCache::ReadInBands(
        *checked.unread, [&](int, std::span<Color32> rows) { read.insert(read.end(), rows.begin(), rows.end()); }));
    EXPECT_TRUE(std::ranges::equal(read, large.Pixels()));
}

TEST_F(PictureCacheTest, ALaunchTrimsTheFolderToItsSizeByRemovingWhatWasLeastRecentlyUsed) {
    // Entries of 56 + 4 pixels a byte: 3,256, 12,856, 28,856 and 51,256 bytes.
    const std::array<Vector2Int, 4> sizes{{{40, 20}, {80, 40}, {120, 60}, {160, 80}}};
    for (const Vector2Int& size : sizes) rasterise(Flag, size);
    // Reads the width stored at byte 40 of an entry, as the file's name is not relied on to tell
    // which size it holds.
    const auto widthOf = [](const fs::path& entry) {
        std::uint32_t width = 0;
        std::ifstream(entry, std::ios::binary).seekg(40).read(reinterpret_cast<char*>(&width), sizeof width);
        return static_cast<int>(width);
    };
    std::map<int, fs::path> entry;
    for (const fs::path& path : entries()) entry[widthOf(path)] = path;
    ASSERT_EQ(entry.size(), 4);
    // The smallest is the oldest, but the first screen asked for it.
    const auto now = fs::file_time_type::clock::now();
    // The count falls after each use: width 40 is dated four hours back, 80 three, 120 two and 160
    // one.
    for (int hours = 4; const Vector2Int& size : sizes)
        fs::last_write_time(entry[size.x], now - std::chrono::hours(hours--));
    Files::WriteAtomically(root.parent_path() / "pictures-first-screen", entry[40].filename().string() + "\n");
    const auto left = [&] {
        std::set<int> widths;
        for (const fs::path& each : entries()) widths.insert(widthOf(each));
        return widths;
    };

    {
        // The four entries come to 96,224 bytes and the limit is 83,368. The excess of 12,856 is
        // exactly the 80-wide entry, so removing that one is enough.
        PictureCache launch(root, 3256 + 28856 + 51256);
    }
    Worker::JoinAll();
    EXPECT_EQ(left(), (std::set<int>{40, 120, 160})) << "the oldest that was not listed went";

    // Using an entry makes it the newest.
    PictureCache(root).Find(Flag, sizes[2]);
    Worker::JoinAll();
    {
        // The limit is exactly the sum of the 40-wide and 120-wide entries, so dropping 160 brings
        // the folder down to it and no further removal is due.
        PictureCache launch(root, 3256 + 28856);
    }
    Worker::JoinAll();
    EXPECT_EQ(left(), (std::set<int>{40, 120}));

    // Within the size, nothing goes.
    {
        // The folder now holds exactly the limit, which shows that a total equal to the limit is
        // still within it.
        PictureCache launch(root, 3256 + 28856);
    }
    Worker::JoinAll();
    EXPECT_EQ(left(), (std::set<int>{40, 120}));

    // Reading the listed one ahead uses it too: once the list no longer names it, it outlasts one used before.
    fs::last_write_time(entry[40], now - std::chrono::hours(2));
    fs::last_write_time(entry[120], now - std::chrono::hours(1));
    {
        // No limit is passed here: this launch is run for its reading ahead, which renews the date
        // of the listed 40-wide entry.
        PictureCache launch(root);
    }
    Worker::JoinAll();
    Files::WriteAtomically(root.parent_path() / "pictures-first-screen", "");
    {
        // This limit would just hold the 120-wide entry alone. Had reading ahead not renewed the
        // 40-wide one, that would be the older and would go, leaving 120 instead.
        PictureCache launch(root, 28856);
    }
    Worker::JoinAll();
    EXPECT_EQ(left(), (std::set<int>{40}));
}

TEST_F(PictureCacheTest, ADamagedOrForeignEntryIsDrawnAfreshAndReplaced) {
    rasterise(Flag);
    const fs::path entry = entries()[0];
    const std::string good = Files::ReadAll(entry);
    rasterise(Dot);
    // Either entry may be listed first, so the flag's is ruled out by its path.
    const fs::path other = entries()[0] == entry ? entries()[1] : entries()[0];

    // As long as a good entry, so that its length alone does not give it away.
    std::string noise(good.size(), '\0');
    for (char& byte : noise) byte = static_cast<char>(Random::Range(0, 256));
    std::string repainted = good;
    // Changes the green byte of the first pixel, from 0 in pure red, without renewing the
    // checksum.
    repainted[PixelsAt + 1] = '\x7f';
    const std::pair<const char*, std::string> damages[] = {
        {"random bytes", noise},
        {"cut short in mid-write", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"a pixel changed", repainted},
        {"longer", good + "more"},
        {"another picture's", Files::ReadAll(other)},
    };
    // The last case is a whole entry with a valid checksum and the same picture size, so it can be
    // told apart only by which document it was made for.
    for (const auto& [damage, bytes] : damages) {
        Files::WriteAtomically(entry, bytes);
        EXPECT_TRUE(isTheFlag(rasterise(Flag))) << damage;
        // Comparing the file as well shows that the redraw repaired the entry, and that drawing
        // the same picture again gives the same bytes.
        EXPECT_EQ(Files::ReadAll(entry), good) << damage;
    }
}

TEST_F(PictureCacheTest, AnEntryLeftInItsFileIsReadABandAtATimeUnlessItChangedSinceItWasChecked) {
    // Large enough for two bands.
    constexpr Vector2Int Large{400, 200};
    const Picture drawn = rasterise(Flag, Large);
    const PictureCache cache(root);
    const PictureCache::Found found = cache.Find(Flag, Large, /*leaveKeptInFile=*/true);
    ASSERT_TRUE(found.unread);
    EXPECT_FALSE(found.picture);
    std::vector<Color32> read;
    std::vector<int> tops;
    EXPECT_TRUE(PictureCache::ReadInBands(*found.unread, [&](int top, std::span<Color32> rows) {
        tops.push_back(top);
        read.insert(read.end(), rows.begin(), rows.end());
    }));
    // The first band holds rows 0 to 162 and the second the remaining 37 of the 200.
    EXPECT_EQ(tops, (std::vector<int>{0, 163}));
    EXPECT_TRUE(std::ranges::equal(read, drawn.Pixels()));

    std::string bytes = Files::ReadAll(found.unread->path);
    // The change is in the very last byte, after Find has already checked the file, so ReadInBands
    // has to check again and can report failure only once it has reached the end.
    bytes[bytes.size() - 1] ^= 1;
    Files::WriteAtomically(found.unread->path, bytes);
    EXPECT_FALSE(PictureCache::ReadInBands(*found.unread, [](int, std::span<Color32>) {}));

    // Drawn again, into a file of its own that takes the entry's place once it has been read.
    PictureCache cacheToKeep(root);
    PictureCache::Found afresh = cacheToKeep.Find(Flag, Large, /*leaveKeptInFile=*/true);
    ASSERT_TRUE(afresh.unread);
    EXPECT_FALSE(afresh.picture) << "a new entry is not held in memory";
    EXPECT_NE(afresh.unread->path, found.unread->path);
    read.clear();
    EXPECT_TRUE(PictureCache::ReadInBands(
        *afresh.unread, [&](int, std::span<Color32> rows) { read.insert(read.end(), rows.begin(), rows.end()); }));
    EXPECT_TRUE(std::ranges::equal(read, drawn.Pixels()));
    // Keep takes over the result, file included, so afresh must not be used after this.
    cacheToKeep.Keep(std::move(afresh));
    Worker::JoinAll();
    // The older result still names the entry's own path and describes what was first checked
    // there. That it reads well again shows that the new file holds the same content.
    EXPECT_TRUE(PictureCache::ReadInBands(*found.unread, [](int, std::span<Color32>) {}));
    EXPECT_EQ(entries().size(), 1) << "the new file took the entry's place";
}

TEST_F(PictureCacheTest, ANewEntryLeftInItsFileIsHeldInMemoryWhenTheFolderCannotTakeIt) {
    constexpr Vector2Int Large{400, 200};
    const Picture drawn = Picture::RasteriseSvg(Flag, Large);
    for (const auto& [state, make] : testing::LostFolders(root)) {
        // Makes the folder and an entry in it first, so that make() has something to spoil.
        rasterise(Dot);
        make();
        const PictureCache::Found found = PictureCache(root).Find(Flag, Large, /*leaveKeptInFile=*/true);
        // A folder that can be made again, or that only the owner's rights keep from being written, takes it still.
        std::vector<Color32> read;
        if (found.unread) {
            EXPECT_TRUE(PictureCache::ReadInBands(*found.unread, [&](int, std::span<Color32> rows) {
                read.insert(read.end(), rows.begin(), rows.end());
            })) << state;
        } else if (found.picture) {
            read.assign(found.picture->Pixels().begin(), found.picture->Pixels().end());
        }
        // If Find gave neither a file nor a picture, read is empty and this fails, so one of the
        // two is required in each state.
        EXPECT_TRUE(std::ranges::equal(read, drawn.Pixels())) << state;
        fs::remove_all(root);
    }
}

TEST_F(PictureCacheTest, ANewEntryThatIsNeverKeptLeavesNoFile) {
    constexpr Vector2Int Large{400, 200};
    {
        const PictureCache::Found found = PictureCache(root).Find(Flag, Large, /*leaveKeptInFile=*/true);
        ASSERT_TRUE(found.unread);
        // The file exists while found is alive, although the cache that made it has already gone;
        // the end of this block removes it.
        EXPECT_TRUE(fs::exists(found.unread->path));
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(PictureCacheTest, AWriteCutShortByAKillLeavesNoTrace) {
    rasterise(Flag);
    const std::vector<fs::path> kept = entries();
    // Stands for the half-written file that a killed launch leaves behind. entries() lists names
    // with a leading dot too, so the comparison below fails if it is still there.
    Files::WriteAtomically(root / ".writing-a1B2c3", "half an ent");
    EXPECT_TRUE(isTheFlag(rasterise(Flag)));
    EXPECT_EQ(entries(), kept);
}

TEST_F(PictureCacheTest, AFolderThatCannotBeWrittenCostsOnlyTheTime) {
    for (const auto& [state, make] : testing::LostFolders(root)) {
        rasterise(Flag);
        make();
        EXPECT_TRUE(isTheFlag(rasterise(Flag))) << state;
        // Asked a second time because the launch before may itself have tried to write to the
        // spoilt folder.
        EXPECT_TRUE(isTheFlag(rasterise(Flag))) << state;
        fs::remove_all(root);
    }
}

}  // namespace
}  // namespace kvr::engine
