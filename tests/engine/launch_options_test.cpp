/*
 * Checks how command-line arguments become the options that stand in for a real device, and which
 * arguments are refused.
 */
#include <gmock/gmock.h>

#include "engine/base/exceptions.h"
#include "engine/launch_options.h"
#include "support/source_folder.h"

namespace kvr::engine {
namespace {

TEST(LaunchOptions, StandInForTheDeviceAndLetTheAppsOwnPass) {
    // Values may follow as a separate argument or after an equals sign. Arguments such as
    // -batchmode and -t with its value are let through without an error.
    const auto options =
        LaunchOptions::Parse({"nectra", "--size", "2340x1080", "--dpi=420", "--platform", "android", "--data-dir",
                              "saves/", "--scene", "Nectra", "-batchmode", "-t", "e30=", "nectra://game/1"});
    EXPECT_EQ(options.size, Vector2Int(2340, 1080));
    EXPECT_EQ(options.dpi, 420);
    EXPECT_EQ(options.platform, RuntimePlatform::Android);
    EXPECT_EQ(options.scene, "Nectra");
    EXPECT_EQ(options.deepLink, "nectra://game/1");

    const DeviceFolders folders = options.Folders();
    const auto data = std::filesystem::current_path() / "saves";
    EXPECT_EQ(folders.persistentData, data);
    EXPECT_EQ(folders.preferences, data);
    EXPECT_EQ(folders.temporaryCache.parent_path(), data);
    // No package was named, so the source folder serves as one.
    EXPECT_TRUE(std::filesystem::equivalent(folders.package, testing::SourceFolder()));
}

TEST(LaunchOptions, MistakesAreRefused) {
    // Among these are a number too large for an int, a third dimension, a misspelt name and an
    // option without its value.
    for (const char* mistake : {"--size=1280", "--size=0x0", "--size=800x600x2", "--size=99999999999x600", "--dpi=-1",
                                "--platform=amiga", "--data-dri=x", "--scene", "stray"}) {
        EXPECT_THROW(LaunchOptions::Parse({"nectra", mistake}), ArgumentException) << mistake;
    }
    // It is not enough that the folder exists, as /proc does on Linux.
    EXPECT_THROW(LaunchOptions::Parse({"nectra", "--package=/proc"}).Folders(), DirectoryNotFoundException);
}

}  // namespace
}  // namespace kvr::engine
