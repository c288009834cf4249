/*
 * Runs the file, directory and path helpers against a temporary folder that the fixture makes anew
 * for each test. Files are put there through the helpers or the folder's own Write and then read
 * back or listed. Refused calls are matched by exception type and in places by message, and what
 * was on disk is read again afterwards.
 */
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
    // Allowing an overwrite does not help when the source is missing, and b must survive the
    // attempt.
    EXPECT_THROW(File::Copy(At("none"), At("b"), true), FileNotFoundException);
    // The last argument is the leave to overwrite: b exists, so false makes the copy fail.
    EXPECT_THROW(File::Copy(At("a"), At("b"), false), NotSupportedException);
    EXPECT_THROW(File::Copy(At("a"), folder.Path(), true), ArgumentException);
    // The folder still holds a and b, and a plain Delete refuses a folder that is not empty.
    EXPECT_THROW(Directory::Delete(folder.Path()), IOException);
    EXPECT_EQ(File::ReadAllText(At("b")), "second");

    File::Copy(At("a"), At("b"), true);
    File::AppendAllText(At("b"), "!");
    EXPECT_EQ(File::ReadAllText(At("b")), "first!");
    // Deleting a file that is not there must pass quietly, as an exception here would fail the
    // test.
    File::Delete(At("none"));
}

TEST_F(FileIO, EmptyContentsAreReadAndWrittenAsSuch) {
    File::WriteAllText(At("a"), "first");
    // WriteAllText refuses empty contents but WriteAllBytes takes them, emptying an existing file
    // or creating an empty one.
    File::WriteAllBytes(At("a"), "");
    File::WriteAllBytes(At("new"), "");
    EXPECT_EQ(File::ReadAllText(At("a")), "");
    EXPECT_EQ(File::ReadAllBytes(At("new")), "");

    // The source is checked first.
    EXPECT_THAT([] { File::Copy("", "", true); },
                Fails<ArgumentException>("Value cannot be null or empty. Parameter name: sourceFileName"));
    EXPECT_THAT([&] { File::Copy(At("a"), "", true); },
                Fails<ArgumentException>("Value cannot be null or empty. Parameter name: destFileName"));
    EXPECT_THAT([] { Directory::Exists(""); }, Fails<ArgumentException>("path : "));
}

TEST_F(FileIO, PathsArePulledApartByTheirLastSeparatorAndDot) {
    const struct {
        std::string path, name, extension;
    } cases[] = {
        {"saves/a.json", "a.json", ".json"},
        {"saves/a.tar.gz", "a.tar.gz", ".gz"},
        {"saves/.profile", ".profile", ".profile"},
        {"saves/a.", "a.", ""},
        {"saves.d/a", "a", ""},
        {"a", "a", ""},
        {"saves/", "", ""},
    };
    for (const auto& [path, name, extension] : cases) {
        EXPECT_EQ(Path::GetFileName(path), name) << path;
        EXPECT_EQ(Path::GetExtension(path), extension) << path;
        // The directory name is the path as given, unchanged, even when it ends in a file name.
        EXPECT_EQ(Path::GetDirectoryName(path), path);
    }
}

TEST_F(FileIO, AListOfPartsIsJoinedFromTheLeftAndNeedsTwo) {
    EXPECT_EQ(Path::Combine({"a", "b/", "c"}), "a/b/c");
    // A part that starts with a separator drops what was joined before it: "a" and "/b" give "/b",
    // then "c" makes "/b/c".
    EXPECT_EQ(Path::Combine({"a", "/b", "c"}), "/b/c");
    EXPECT_THAT([] { Path::Combine({"a"}); }, Fails<InvalidOperationException>("1 paths provided"));
    EXPECT_THAT([] { Path::Combine(std::vector<std::string>{}); },
                Fails<InvalidOperationException>("0 paths provided"));
}

TEST_F(FileIO, ListsOnlyWhatLiesDirectlyInsideAndMatches) {
    // The folder inner.json matches "*.json" by name too, so listing files must pass over both it
    // and the d.json inside.
    for (const char* name : {"b.json", "a[1].json", "c.txt", "inner.json/d.json"}) folder.Write(name, "x");

    EXPECT_THAT(Directory::GetFiles(folder.Path(), "*.json"), ElementsAre(At("a[1].json"), At("b.json")));
    // Brackets in a pattern stand for themselves, so "?" takes the "a" and "[1]" is matched letter
    // by letter.
    EXPECT_THAT(Directory::GetFiles(folder.Path(), "?[1].*"), ElementsAre(At("a[1].json")));
    EXPECT_THAT(Directory::EnumerateDirectories(folder.Path()), ElementsAre(At("inner.json")));
    EXPECT_THROW(Directory::EnumerateFiles(At("none")), DirectoryNotFoundException);
    EXPECT_EQ(Directory::GetParent(At("inner.json/")), folder.Path());
}

}  // namespace
}  // namespace kvr::content::KVRFileIO
