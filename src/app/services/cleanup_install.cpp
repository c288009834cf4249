/*
 * Wipes preferences, locale databases, the data folder and the cache folder in turn, then forces
 * the quit. The databases are closed before the folders go, as some platforms refuse to delete a
 * file that is open.
 */
#include "app/services/cleanup_install.h"

#include <filesystem>

#include "commands/application/exit_application_control.h"
#include "content/localization/locale_repository.h"
#include "core/platform/player_prefs.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"
#include "engine/device/application.h"

namespace kvr::app {

using namespace engine;
namespace fs = std::filesystem;

namespace {

void deleteDatabases() {
    for (const auto& repository : Scenes::FindComponents<content::SqliteLocaleRepository>()) {
        repository->localeDB->CloseAndDelete();
    }
}

void deleteFolder(const fs::path& folder) {
    fs::remove_all(folder);
    // Going through ".." finds the real parent even if the path ends in a separator, where
    // `parent_path` would give the same folder again.
    const fs::path parent = (folder / "..").lexically_normal();
    // `is_empty` throws on a path that doesn't exist, hence the check before it.
    if (fs::exists(parent) && fs::is_empty(parent)) fs::remove(parent);
}

}  // namespace

Routine CleanupInstall::execute() {
    // Every step of the wipe that fails is logged and the others go on; the quit always comes.
    Log::Guard([] {
        core::KVRPlayerPrefs::DeleteAll();
        core::KVRPlayerPrefs::Save();
    });
    Log::Guard(deleteDatabases);
    Log::Guard([] { deleteFolder(Application::PersistentDataPath()); });
    Log::Guard([] { deleteFolder(Application::TemporaryCachePath()); });
    commands::ExitApplicationControl::GlobalForceQuit();
    co_return;
}

}  // namespace kvr::app
