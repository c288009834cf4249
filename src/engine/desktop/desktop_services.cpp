/*
 * Gives the phone's services a desktop form from the app's data folder, the clipboard and the
 * desktop's opener. Notifications and results are posted instead of being delivered within the
 * call.
 */
#include "engine/desktop/desktop_services.h"

#include "engine/device/application.h"
#include "engine/files/files.h"
#include "engine/routines/main_thread.h"

namespace kvr::engine {

std::filesystem::path DesktopServices::ExpansionFolder() const {
    return Application::PersistentDataPath() / "obb";
}

// There is nothing to mount, but callers wait for the resume that ends it on a phone.
void DesktopServices::RefreshExpansionFile() {
    Post([] {
        Application::NotifyPause(true);
        Application::NotifyPause(false);
    });
}

bool DesktopServices::StorageMounted() const {
    // The error is dropped, so a folder that is missing or cannot be examined counts as not
    // mounted.
    std::error_code ignored;
    return std::filesystem::is_directory(Application::PersistentDataPath(), ignored);
}

std::int64_t DesktopServices::FreeStorageBytes() const {
    std::error_code error;
    const auto space = std::filesystem::space(Application::PersistentDataPath(), error);
    // A failed query must not go on to the return, where its size would be cast from -1.
    if (error) Files::ThrowError(error.value(), Application::PersistentDataPath());
    return static_cast<std::int64_t>(space.available);
}

void DesktopServices::SharePicture(const std::filesystem::path& picture, const std::string& text, const std::string&) {
    Application::SetClipboardText(text);
    Application::OpenAddress("file://" + picture.string());
}

void DesktopServices::ReportAchievement(const std::string&, double, std::function<void(bool)> done) {
    // `done` may be empty. Binding false to it makes the call without arguments that is posted.
    if (done) Post(std::bind_front(std::move(done), false));
}

}  // namespace kvr::engine
