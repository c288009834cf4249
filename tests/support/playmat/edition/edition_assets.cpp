#include "support/playmat/edition/edition_assets.h"

#include "support/app/app_test.h"
#include "support/source_folder.h"

namespace kvr::testing {

std::vector<std::filesystem::path> EditionAssetFolders() {
    // The match screen's shared templates, such as the prompt bar, come from the playmat's test assets.
    return {SourceFolder() / "tests/support/edition/assets", SourceFolder() / "tests/support/playmat/assets"};
}

void WriteEditionTexts(const std::filesystem::path& package) {
    std::vector<std::filesystem::path> lowestFirst = EditionAssetFolders();
    lowestFirst.push_back(SourceFolder() / "assets");
    WritePackagedTexts(package, {lowestFirst.rbegin(), lowestFirst.rend()});
}

}  // namespace kvr::testing
