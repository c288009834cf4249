/*
 * Builds the archive with libzip as a file in a temporary folder and reads its bytes back.
 */
#include "support/engine/zip.h"

#include <zip.h>

#include "engine/files/files.h"
#include "support/temporary_folder.h"

namespace kvr::testing {

std::string Zip(const std::vector<std::pair<std::string, std::string>>& files) {
    const TemporaryFolder folder;
    const std::filesystem::path path = folder.Path() / "bundle.zip";
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE, nullptr);
    for (const auto& [name, content] : files) {
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, content.data(), content.size(), 0), 0);
    }
    // The sources only point into `files`, and libzip reads them here, so the contents must stay
    // alive until now.
    zip_close(archive);
    return engine::Files::ReadAll(path);
}

}  // namespace kvr::testing
