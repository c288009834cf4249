#include "content/files/file_io.h"

#include "support/core/thrown.h"
#include "support/temporary_folder.h"

namespace kvr::content::KVRFileIO {
namespace {

using namespace engine;
using kvr::testing::Fails;
using ::testing::ElementsAre;

class FileIO : public ::testing::Test {
public:
    std::string At(const std::string& name) const { return Path::Combine(folder.Path(), name); }

    kvr::testing::TemporaryFolder folder;
};

TEST_F(FileIO, RefusedCallsLeaveFilesAsTheyWere) {
    File::WriteAllText(At("a"), "first");
    File::WriteAllText(At("b"), "second");

    EXPECT_THAT([] { File::Exists(""); }, Fails<ArgumentException>("path : "));
    EXPECT_THAT([&] { File::ReadAllText(At("none")); }, Fails<FileNotFoundException>(At("none")));
    EXPECT_THAT([&] { File::WriteAllText(At("b"), ""); }, Fails<ArgumentException>("contents : "));
    EXPECT_THROW(File::Copy(At("none"), At("b"), true), FileNotFoundException);
    EXPECT_THROW(File::Copy(At("a"), At("b"), false), NotSupportedException);
    EXPECT_THROW(File::Copy(At("a"), folder.Path(), true), ArgumentException);
    EXPECT_THROW(Directory::Delete(folder.Path()), IOException);
    EXPECT_EQ(File::ReadAllText(At("b")), "second");

    File::Copy(At("a"), At("b"), true);
    File::AppendAllText(At("b"), "!");
    EXPECT_EQ(File::ReadAllText(At("b")), "first!");
    File::Delete(At("none"));
}

TEST_F(FileIO, ListsOnlyWhatLiesDirectlyInsideAndMatches) {
    for (const char* name : {"b.json", "a[1].json", "c.txt", "inner.json/d.json"}) folder.Write(name, "x");

    EXPECT_THAT(Directory::GetFiles(folder.Path(), "*.json"), ElementsAre(At("a[1].json"), At("b.json")));
    EXPECT_THAT(Directory::GetFiles(folder.Path(), "?[1].*"), ElementsAre(At("a[1].json")));
    EXPECT_THAT(Directory::EnumerateDirectories(folder.Path()), ElementsAre(At("inner.json")));
    EXPECT_THROW(Directory::EnumerateFiles(At("none")), DirectoryNotFoundException);
    EXPECT_EQ(Directory::GetParent(At("inner.json/")), folder.Path());
}

}  // namespace
}  // namespace kvr::content::KVRFileIO
