/*
 * Builds file paths below the app's folders, and turns a path back into one relative to a folder.
 */
#include "core/platform/paths.h"

#include "core/platform/kvr_application.h"
#include "engine/base/exceptions.h"

namespace kvr::core::Paths {

using std::filesystem::path;

namespace {

path join(const path& folder, const path& filename) {
    // Appending an empty name would leave a trailing separator on the folder.
    return filename.empty() ? folder : folder / filename;
}

}  // namespace

path AppDataPath(const path& filename) {
    return join(KVRApplication::persistentDataPath(), filename);
}

path LegacyAppDataPath(const path& filename) {
    return AppDataPath(filename);
}

path AssetPath(const path& filename) {
    return join(KVRApplication::dataPath(), filename);
}

std::string GetRelativePath(const path& directory, const path& descendant) {
    const path relative =
        absolute(descendant).lexically_normal().lexically_relative(absolute(directory).lexically_normal());
    // The comparison is lexical and does not resolve symbolic links. From "/a/b", "/a/c" gives
    // "../c" and throws, while a child named "..x" passes, because the whole first element is
    // compared.
    if (relative.empty() || *relative.begin() == "..") {
        throw engine::ArgumentException("File is not a child of directory.");
    }
    return relative == "." ? "" : relative.string();
}

}  // namespace kvr::core::Paths
