/*
 * Goes through the saved-games folder and collects each file that is named as a match and can be
 * decoded.
 */
#include "app/saves/get_local_save_games.h"

#include "app/saves/save_files.h"
#include "content/files/file_io.h"
#include "core/platform/paths.h"

namespace kvr::app {

namespace Directory = content::KVRFileIO::Directory;

engine::Routine GetLocalSaveGames::execute() {
    const std::string folder = core::Paths::AppDataPath(SaveFiles::saveFolder);
    // Without a folder `Games` simply stays empty.
    if (!Directory::Exists(folder)) co_return;
    for (const std::string& file : Directory::EnumerateFiles(folder)) {
        if (!SaveFiles::IsMatchFile(file)) continue;
        if (auto game = SaveFiles::ReadOrDiscard<SaveData>(file)) Games.push_back(*std::move(game));
        // Files skipped above cost no frame; discarded ones do.
        co_yield engine::NextFrame;
    }
}

}  // namespace kvr::app
