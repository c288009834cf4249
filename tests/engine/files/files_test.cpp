/*
 * Checks that file writes replace the old content wholly or not at all, that each failure throws
 * its own exception type, and that addresses inside a package cannot reach files outside it. Every
 * test works in a temporary folder of its own.
 */
#include <gmock/gmock.h>

#include "engine/files/files.h"
#include "support/file_size_limit.h"
#include "support/temporary_folder.h"

namespace kvr::engine {
namespace {

namespace fs = std::filesystem;

TEST(Files, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporary) {
    const testing::TemporaryFolder folder;
    const fs::path file = folder.Path() / "game.json";
    // The explicit length keeps the zero byte and what follows it, so a read that stopped there
    // would be noticed.
    const std::string old("old\0game", 8);
    Files::WriteAtomically(file, old);
    {
        // The 100 bytes below exceed this limit, so the write fails after the old file exists. The
        // limit ends with the block, before the file is read back.
        const testing::FileSizeLimit limit(16);
        EXPECT_THROW(Files::WriteAtomically(file, std::string(100, 'n')), IOException);
    }
    EXPECT_EQ(Files::ReadAll(file), old);
    // The one entry is game.json itself; a temporary left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);
}

TEST(Files, FailuresComeAsTheirOwnKinds) {
    const testing::TemporaryFolder folder;
    EXPECT_THROW(Files::ReadAll(folder.Path() / "absent"), FileNotFoundException);
    EXPECT_THROW(Files::ReadAll(folder.Path() / "no/such"), DirectoryNotFoundException);
    EXPECT_THROW(Files::ReadAll(folder.Path()), IOException);
    EXPECT_THROW(Files::WriteAtomically(folder.Path() / "no/such", ""), DirectoryNotFoundException);
    EXPECT_THAT([] { Files::ThrowError(ENOSPC, "save"); },
                ::testing::Throws<IOException>(::testing::Field(&IOException::HResult, IOException::DiskFull)));
}

TEST(Files, LocalAddressesAreReadButNeverLeaveThePackage) {
    const testing::TemporaryFolder folder;
    const std::string file = folder.Write("package/assets/game.cfg", "a = 1");
    folder.Write("secret", "hidden");
    const std::string package = "jar:file://" + (folder.Path() / "package").string();

    for (const std::string& address : {package + "!/assets/game.cfg", "file://" + file, file}) {
        EXPECT_EQ(Files::ReadAddress(address), "a = 1") << address;
    }
    // The first entry climbs from assets past the package to the secret file written above; the
    // second leaves an absolute path after the "!/".
    for (const char* entry : {"!/assets/../../secret", "!//etc/passwd"}) {
        EXPECT_THROW(Files::ReadAddress(package + entry), UnauthorizedAccessException) << entry;
    }
    EXPECT_EQ(Files::LocalPathOf("https://host.invalid/game.cfg"), std::nullopt);
}

}  // namespace
}  // namespace kvr::engine
