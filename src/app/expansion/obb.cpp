#include "app/expansion/obb.h"

#include "engine/base/function_ref.h"
#include "engine/base/log.h"
#include "engine/device/phone_services.h"
#include "engine/files/files.h"

namespace kvr::app {

using namespace engine;

namespace fs = std::filesystem;

namespace {

void withStoragePermission(FunctionRef<void()> work) {
    try {
        work();
    } catch (const std::exception&) {
        PhoneServices::Current().RequestStoragePermission();
        Log::Guard(work);
    }
}

}  // namespace

std::optional<fs::path> Obb::InitObbPath() {
    std::optional<fs::path> created;
    withStoragePermission([&] {
        const fs::path folder = PhoneServices::Current().ExpansionFolder();
        Files::CreateFolder(folder);
        created = folder;
    });
    return created;
}

void Obb::DeleteOldObb(const fs::path& currentObb) {
    withStoragePermission([&] {
        if (!fs::is_directory(currentObb.parent_path())) return;
        for (const auto& entry : fs::directory_iterator(currentObb.parent_path())) {
            const bool isCurrent = entry.path().native().find(currentObb.native()) != std::string::npos;
            if (entry.is_regular_file() && entry.path().extension() == ".obb" && !isCurrent) fs::remove(entry);
        }
    });
}

void Obb::DeleteObbDir() {
    withStoragePermission([] {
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
