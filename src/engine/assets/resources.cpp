/*
 * Keeps the app's asset library together with the ordered list of folders it searches, and offers
 * a wait of one frame for deferred work. Adding a folder replaces the library with one made from
 * the whole list.
 */
#include "engine/assets/resources.h"

#include "engine/base/global.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace kvr::engine::Resources {
namespace {

// `folders` must stay declared above `library`, whose initializer reads it.
struct Packaged {
    std::vector<std::filesystem::path> folders;
    AssetLibrary library{AssetFiles::InFolders(folders)};
};

struct UntilNextFrame final : AsyncOperation {
    bool IsDone() const override { return Time::FrameCount() != frame; }

    int frame = Time::FrameCount();
};

}  // namespace

AssetLibrary& Package() {
    return Global<Packaged>::Get().library;
}

void AddFolder(std::filesystem::path folder) {
    Packaged& packaged = Global<Packaged>::Get();
    packaged.folders.insert(packaged.folders.begin(), std::move(folder));
    packaged.library = AssetLibrary(AssetFiles::InFolders(packaged.folders));
}

std::vector<std::string> ReadEach(const std::string& file) {
    std::vector<std::string> texts;
    const std::vector<std::filesystem::path>& folders = Global<Packaged>::Get().folders;
    // Walks backwards: with B added after A the list is B, A, and the texts come out as A's, then
    // B's.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        const std::unique_ptr<AssetFiles> files = AssetFiles::InFolders({*folder});
        if (files->Contains(file)) texts.push_back(files->Read(file));
    }
    return texts;
}

AsyncOperationPtr NextFrameOperation() {
    return std::make_shared<UntilNextFrame>();
}

void Unload(const Ref<Asset>& asset) {
    DestroyImmediate(asset);
}

Task<> UnloadUnused() {
    co_await Done{NextFrameOperation()};
    // Both conditions must hold, so unreferenced objects that are not assets stay.
    World::Get().DestroyWhere([](Object& object) { return !object.IsReferenced() && dynamic_cast<Asset*>(&object); });
}

}  // namespace kvr::engine::Resources
