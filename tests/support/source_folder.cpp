/*
 * Answers the path compiled in through the NECTRA_SOURCE_DIR macro.
 */
#include "support/source_folder.h"

namespace kvr::testing {

std::filesystem::path SourceFolder() {
    return NECTRA_SOURCE_DIR;
}

}  // namespace kvr::testing
