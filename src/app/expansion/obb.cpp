#include "app/expansion/obb.h"

#include "engine/base/function_ref.h"
#include "engine/base/log.h"
#include "engine/device/phone_services.h"
#include "engine/files/files.h"

namespace kvr::app {

using namespace engine;

namespace fs = std::filesystem;

namespace {

enum class AskOnRetry : bool { No, Yes };

/// Runs the work; when it fails, asks for the storage permission and runs it once more as a retry. A retry that fails
/// is logged, and asks for the permission again only where `ask` says so.
void withStoragePermission(bool isRetry, AskOnRetry ask, FunctionRef<void()> work) {
    try {
        work();
    } catch (const std::exception&) {
        if (!isRetry || ask == AskOnRetry::Yes) PhoneServices::Current().RequestStoragePermission();
        if (isRetry) return Log::Exception(std::current_exception());
        withStoragePermission(true, ask, work);
    }
}

}  // namespace

std::optional<fs::path> Obb::InitObbPath(bool isRetry) {
    std::optional<fs::path> created;
    withStoragePermission(isRetry, AskOnRetry::No, [&] {
        const fs::path folder = PhoneServices::Current().ExpansionFolder();
        Files::CreateFolder(folder);
        created = folder;
    });
    return created;
}

void Obb::DeleteOldObb(const fs::path& currentObb, bool isRetry) {
    withStoragePermission(isRetry, AskOnRetry::Yes, [&] {
        if (!fs::is_directory(currentObb.parent_path())) return;
        for (const auto& entry : fs::directory_iterator(currentObb.parent_path())) {
            const bool isCurrent = entry.path().native().find(currentObb.native()) != std::string::npos;
            if (entry.is_regular_file() && entry.path().extension() == ".obb" && !isCurrent) fs::remove(entry);
        }
    });
}

void Obb::DeleteObbDir(bool isRetry) {
    withStoragePermission(isRetry, AskOnRetry::Yes, [] {
        if (const fs::path folder = PhoneServices::Current().ExpansionFolder(); !folder.empty()) fs::remove_all(folder);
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
