#include "app/expansion/obb_behaviour.h"

#include "core/scene/scene_object_util.h"
#include "core/text/format.h"
#include "engine/assets/scenes.h"
#include "engine/device/application.h"
#include "engine/device/phone_services.h"

namespace kvr::app {

using namespace engine;

void ObbBehaviour::OnCreate() {
    config = core::SceneObjectUtil::GetComponentOrThrow<IObbConfiguration>(this);
}

void ObbBehaviour::OnApplicationPause(bool paused) {
    if (!paused) waitForResume = false;
}

Routine ObbBehaviour::ensureInstalled() {
    co_yield start();
    if (Application::IsEditor()) {
        obbDownloaded();
        co_return;
    }
    const Task<std::optional<ObbPaths>> found = getObbPaths();
    if (!found.IsCompleted()) co_yield found;
    const std::optional<ObbPaths> paths = found.Result();
    if (paths) Obb::DeleteOldObb(paths->localPath);
    if (paths && config->ObbDownloaded() && std::filesystem::exists(paths->localPath)) {
        obbDownloaded();
    } else {
        config->SetObbDownloaded(false);
        downloadObb(paths);
    }
}

void ObbBehaviour::obbDownloaded() {
    Scenes::Load(config->AndroidStartupScene());
}

Task<std::optional<ObbPaths>> ObbBehaviour::getObbPaths() const {
    const std::optional<std::filesystem::path> folder = co_await Obb::InitObbPath();
    if (!folder) co_return std::nullopt;
    const std::string version = config->ClientVersion();
    const std::string versionCode = version.substr(version.rfind('.') + 1);
    const std::string file = core::Format("main.{0}.{1}.obb", versionCode, Application::Identifier);
    co_return ObbPaths{config->ObbAssetUrl() + "obb/" + file, *folder / file};
}

Routine ObbBehaviour::remount() {
    waitForResume = true;
    PhoneServices::Current().RefreshExpansionFile();
    while (waitForResume) co_yield NextFrame;
}

}  // namespace kvr::app
