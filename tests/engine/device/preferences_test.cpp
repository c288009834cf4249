/*
 * Checks that preferences survive a launch with type and bytes intact, and what happens when their
 * file is damaged or cannot be written. Setters change values in memory, Save writes them to the
 * JSON file, and Restart drops the memory so that later reads come from the file.
 */
#include <cmath>

#include "engine/device/application.h"
#include "engine/device/preferences.h"
#include "engine/files/files.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public testing::EngineTest {
protected:
    const fs::path file = device->profile.folders.preferences / "preferences.json";
};

TEST_F(PreferencesTest, SavedEntriesKeepTheirTypeAndEveryByteAcrossALaunch) {
    // The length of 8 counts two bytes for the é and keeps the zero byte. The last two bytes are
    // not valid UTF-8, so a plain JSON string could not hold them.
    const std::string awkward("é \"\n\0\xff\xc3", 8);
    Preferences::SetInt("/a/path", INT32_MIN);
    Preferences::SetFloat("whole", 2);
    // A whole float could be written like an integer; GetInt below must still miss it and return
    // its fallback of -1.
    Preferences::SetFloat("tenth", 0.1F);
    // JSON has no number for infinity, so it needs a form of its own in the file.
    Preferences::SetFloat("endless", INFINITY);
    Preferences::SetString(awkward, awkward);
    Preferences::SetInt("deleted", 1);
    Preferences::DeleteKey("deleted");
    Preferences::Save();
    // Set after the save, so it must be gone after the restart.
    Preferences::SetInt("unsaved", 1);
    Restart();

    EXPECT_EQ(Preferences::GetInt("/a/path"), INT32_MIN);
    EXPECT_EQ(Preferences::GetFloat("whole"), 2);
    EXPECT_EQ(Preferences::GetFloat("tenth"), 0.1F);
    EXPECT_EQ(Preferences::GetFloat("endless"), INFINITY);
    EXPECT_EQ(Preferences::GetString(awkward), awkward);
    EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
    EXPECT_TRUE(Preferences::HasKey("whole"));
    EXPECT_FALSE(Preferences::HasKey("deleted") || Preferences::HasKey("unsaved"));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    Preferences::DeleteAll();
    Preferences::Save();
    Restart();
    EXPECT_FALSE(Preferences::HasKey("whole"));
}

TEST_F(PreferencesTest, ADamagedFileIsSetAsideWithOneLine) {
    Files::CreateFolder(file.parent_path());
    // Empty, cut short, not an object, and one bad entry beside a good one. In the last case the
    // good entry is refused too, so GetInt returns its fallback of 7.
    for (const char* damaged : {"", R"({"kept": 1, "cut)", "[1]", R"({"kept": 1, "odd": {"float": "x"}})"}) {
        Files::WriteAtomically(file, damaged);
        Restart();
        EXPECT_EQ(Preferences::GetInt("kept", 7), 7) << damaged;
        EXPECT_EQ(testing::Logged::Take("preferences are damaged"), 1);
        EXPECT_EQ(Files::ReadAll(file.string() + ".damaged"), damaged);
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(PreferencesTest, AFailedSaveThrowsAndIsMadeUpForByTheNext) {
    // A plain file in the folder's place makes the save fail.
    Files::WriteAtomically(file.parent_path(), "a file where the folder belongs");
    Preferences::SetInt("games", 3);
    EXPECT_THROW(Preferences::Save(), IOException);
    EXPECT_EQ(Preferences::GetInt("games"), 3);

    fs::remove(file.parent_path());
    // Nothing was set since the failure, so the failed save must have left the change marked as
    // unsaved.
    Preferences::Save();
    Restart();
    EXPECT_EQ(Preferences::GetInt("games"), 3);
}

TEST_F(PreferencesTest, ThePauseAndTheQuitThatCannotSaveLogItAndGoOn) {
    Files::WriteAtomically(file.parent_path(), "a file where the folder belongs");
    Preferences::SetInt("games", 3);
    Application::NotifyPause(true);
    Application::NotifyQuit();
    // One line from the pause and one from the quit: the first failure neither stops the second
    // attempt nor silences it.
    EXPECT_EQ(testing::Logged::Take(file.parent_path().string()), 2);
}

}  // namespace
}  // namespace kvr::engine
