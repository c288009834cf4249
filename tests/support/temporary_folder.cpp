/*
 * Makes a uniquely named folder under the system's temporary directory and deletes the whole tree
 * on destruction.
 */
#include "support/temporary_folder.h"

#include <cstdlib>
#include <fstream>

#include "engine/base/exceptions.h"

namespace kvr::testing {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "nectra-test-XXXXXX";
    // mkdtemp overwrites the six X in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) throw engine::IOException("No temporary folder could be made.");
    path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The overload with an error code keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TemporaryFolder::Write(const std::filesystem::path& file, std::string_view content) const {
    std::filesystem::create_directories((path / file).parent_path());
    std::ofstream(path / file, std::ios::binary) << content;
    return path / file;
}

}  // namespace kvr::testing
