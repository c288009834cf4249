#include "app/expansion/obb.h"

#include "engine/base/function_ref.h"
#include "engine/base/log.h"
#include "engine/device/phone_services.h"
#include "engine/files/files.h"
#include "engine/routines/main_thread.h"

namespace kvr::app {

using namespace engine;

namespace fs = std::filesystem;

namespace {

/// Runs the work; when it fails, asks for the storage permission without waiting for it and runs the work once more as
/// a retry. A retry that fails is logged.
void withStoragePermission(bool isRetry, FunctionRef<void()> work) {
    try {
        work();
    } catch (const std::exception&) {
        PhoneServices::Current().RequestStoragePermission();
        if (isRetry) return Log::Exception(std::current_exception());
        withStoragePermission(true, work);
    }
}

constexpr float PermissionPollSeconds = 0.1F;

fs::path createExpansionFolder() {
    const fs::path folder = PhoneServices::Current().ExpansionFolder();
    Files::CreateFolder(folder);
    return folder;
}

Task<> afterRealSeconds(float seconds) {
    Task<> elapsed;
    PostAfter(seconds, [elapsed] { elapsed.Complete(); });
    return elapsed;
}

}  // namespace

Task<std::optional<fs::path>> Obb::InitObbPath(bool isRetry) {
    try {
        co_return createExpansionFolder();
    } catch (const std::exception&) {
        if (isRetry) Log::Exception(std::current_exception());
    }
    if (isRetry) co_return std::nullopt;
    // The player answers the system's question while frames go on; a refusal leaves this waiting, since the folder
    // stays out of reach without the permission, until the player grants it in the system's settings.
    PhoneServices::Current().RequestStoragePermission();
    while (!PhoneServices::Current().HasStoragePermission()) co_await afterRealSeconds(PermissionPollSeconds);
    co_return co_await InitObbPath(true);
}

void Obb::DeleteOldObb(const fs::path& currentObb, bool isRetry) {
    withStoragePermission(isRetry, [&] {
        if (!fs::is_directory(currentObb.parent_path())) return;
        for (const auto& entry : fs::directory_iterator(currentObb.parent_path())) {
            const bool isCurrent = entry.path().native().find(currentObb.native()) != std::string::npos;
            if (entry.is_regular_file() && entry.path().extension() == ".obb" && !isCurrent) fs::remove(entry);
        }
    });
}

void Obb::DeleteObbDir(bool isRetry) {
    withStoragePermission(isRetry, [] {
        // Only a folder goes; whatever else has the folder's name is not the app's to delete.
        std::error_code unknown;
        const fs::path folder = PhoneServices::Current().ExpansionFolder();
        if (!folder.empty() && fs::is_directory(folder, unknown)) fs::remove_all(folder);
    });
}

void Obb::DeleteFile(const fs::path& file) {
    Log::Guard([&] { fs::remove(file); });
}

std::int64_t Obb::LengthOf(const fs::path& file) {
    std::error_code missing;
    const std::uintmax_t length = fs::file_size(file, missing);
    return missing ? 0 : static_cast<std::int64_t>(length);
}

}  // namespace kvr::app
