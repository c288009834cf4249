/*
 * Checks that a linked graphics program is found again on disk only for the same driver text and
 * the same sources, and that a damaged entry is treated as absent. Each step uses a new
 * ProgramCache over one folder, so what Find returns has to come from the files. The keep helper
 * waits for the workers, so an entry is complete before a test reads or alters it.
 */
#include "engine/drawing/gpu/program_cache.h"

#include "engine/files/files.h"
#include "engine/routines/worker.h"
#include "support/engine/lost_folders.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Sources = "void main() {}";
constexpr std::string_view Driver = "Vendor\nRenderer\n3.0 Build 7\n";

class ProgramCacheTest : public testing::EngineTest {
protected:
    // The driver's text is part of what identifies an entry, so passing another one plays an
    // update of the driver.
    ProgramCache cache(std::string_view driver = Driver) const { return {root, std::string(driver)}; }

    void keep(const ProgramCache::Binary& binary, std::string_view sources = Sources) const {
        cache().Keep(sources, binary);
        Worker::JoinAll();
    }

    std::vector<fs::path> entries() const {
        std::vector<fs::path> found;
        if (fs::is_directory(root)) found.assign(fs::directory_iterator(root), {});
        return found;
    }

    static bool equal(const std::optional<ProgramCache::Binary>& found, const ProgramCache::Binary& binary) {
        return found && found->format == binary.format && found->bytes == binary.bytes;
    }

    const fs::path root = folder.Path() / "cache" / "programs";
    // The explicit length of 16 keeps the zero byte in second place, so a binary cut at its first
    // zero would not compare equal.
    const ProgramCache::Binary linked{.format = 0x8741, .bytes = std::string("\x01\x00linked program", 16)};
};

TEST_F(ProgramCacheTest, FindsAKeptBinaryOnlyForItsDriverAndSources) {
    keep(linked);
    EXPECT_TRUE(equal(cache().Find(Sources), linked));
    EXPECT_FALSE(cache("Vendor\nRenderer\n3.0 Build 8\n").Find(Sources)) << "an update of the driver";
    EXPECT_FALSE(cache().Find("void main() { }")) << "changed sources";

    const ProgramCache::Binary relinked{.format = 7, .bytes = "relinked"};
    keep(relinked);
    // The same driver and sources lead to the same entry, so the later binary replaces the earlier
    // one.
    EXPECT_TRUE(equal(cache().Find(Sources), relinked));
    EXPECT_EQ(entries().size(), 1);
}

TEST_F(ProgramCacheTest, ADamagedOrForeignEntryIsIgnored) {
    keep(linked, "other sources");
    const std::string other = Files::ReadAll(entries()[0]);
    // The foreign entry has been read into memory; clearing the folder leaves the next one alone
    // in it, so index 0 is certain to be the right file.
    fs::remove_all(root);
    keep(linked);
    const fs::path entry = entries()[0];
    const std::string good = Files::ReadAll(entry);

    std::string changed = good;
    changed.back() ^= 1;
    const std::pair<const char*, std::string> damages[] = {
        {"cut short in mid-write", good.substr(0, good.size() - 3)},
        {"only a part of the header", good.substr(0, 20)},
        {"empty", ""},
        {"a byte changed", changed},
        {"longer", good + "more"},
        {"another program's", other},
    };
    for (const auto& [damage, bytes] : damages) {
        Files::WriteAtomically(entry, bytes);
        EXPECT_FALSE(cache().Find(Sources)) << damage;
    }
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenCostsOnlyTheTimeAndCutWritesAreRemoved) {
    for (const auto& [state, make] : testing::LostFolders(root)) {
        keep(linked);
        make();
        keep(linked);
        // What is found is left open, as the entry may or may not have survived; the requirement
        // is that the lookup does not throw.
        EXPECT_NO_THROW(cache().Find(Sources)) << state;
        fs::remove_all(root);
    }

    keep(linked);
    Files::WriteAtomically(root / ".writing-a1B2c3", "half a progr");
    EXPECT_TRUE(equal(cache().Find(Sources), linked));
    // The half-written file would be counted here as well, so a single entry means that it was
    // removed.
    EXPECT_EQ(entries().size(), 1);
}

}  // namespace
}  // namespace kvr::engine
