/*
 * Keeps a companion's game record in step with its file, through hooks by which the subclass
 * supplies the path and the JSON form. Loading happens at most once, on the start, a save or a
 * resume, whichever comes first.
 */
#include "companion/shell/data_controller.h"

#include "app/saves/save_files.h"
#include "content/files/file_io.h"
#include "engine/base/log.h"

namespace kvr::companion {

using namespace engine;
namespace File = content::KVRFileIO::File;

void DataController::Describe(Type<DataController>& type) {
    type.Base<Component>()
        .Operation("PersistGameInProgress", &DataController::PersistGameInProgress)
        .Operation("DeleteGameInProgressFromDisk", &DataController::DeleteGameInProgressFromDisk);
}

bool DataController::PersistGameInProgress() {
    // Without this, a save before the start would write a model that had not yet taken in the
    // file.
    ensureLoaded();
    try {
        app::SaveFiles::Write(modelPath(), modelToJson());
        return true;
    } catch (const IOException& error) {
        Log::Error("The game could not be saved: " + error.Message(), this);
        return false;
    }
}

void DataController::DeleteGameInProgressFromDisk() {
    // Counts as loaded, so that a later ensureLoaded does not read the file again.
    loaded = true;
    jsonToModel(std::nullopt);
    app::SaveFiles::Delete(modelPath());
}

bool DataController::GameProgessExistsOnDisk() const {
    return File::Exists(modelPath());
}

void DataController::PrepareResumeGameInProgress() {
    ensureLoaded();
    prepareResumeGameInProgress();
}

void DataController::ensureLoaded() {
    // The flag is set before the read, so a failed read is not tried again.
    if (std::exchange(loaded, true)) return;
    try {
        jsonToModel(GameProgessExistsOnDisk() ? std::optional(File::ReadAllText(modelPath())) : std::nullopt);
    } catch (const std::exception& error) {
        Log::Info(std::string("Error during deserialize:") + error.what(), this);
        jsonToModel(std::nullopt);
    }
}

}  // namespace kvr::companion
