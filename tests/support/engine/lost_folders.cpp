/*
 * Pairs names with actions that spoil a folder; each action holds its own copy of the path and
 * acts only when called.
 */
#include "support/engine/lost_folders.h"

#include <sys/stat.h>

#include "engine/files/files.h"

namespace kvr::testing {

namespace fs = std::filesystem;

std::vector<std::pair<const char*, std::function<void()>>> LostFolders(fs::path folder) {
    return {
        {"deleted", [folder] { fs::remove_all(folder); }},
        {"read-only", [folder] { chmod(folder.c_str(), 0555); }},
        {"a file in its place",
         [folder] {
             // A file cannot take the path while a folder stands there.
             fs::remove_all(folder);
             engine::Files::WriteAtomically(folder, "not a folder");
         }},
    };
}

}  // namespace kvr::testing
