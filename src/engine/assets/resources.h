#pragma once

#include "engine/assets/asset_library.h"
#include "engine/routines/task.h"

/// The assets that come with the app, by their path below its assets folder. No path leads out of it.
namespace kvr::engine::Resources {

AssetLibrary& Package();

/// Adds a folder of assets, searched before those added earlier. Call it before anything is loaded.
void AddFolder(std::filesystem::path folder);

template <class T>
Ref<T> Load(const std::string& path) {
    return Package().Load<T>(path);
}

/// The text of a file in each folder that holds it, of the folder searched last first, so that a folder added later
/// comes after those below it. Throws `IOException` for a file that is there and does not read.
std::vector<std::string> ReadEach(const std::string& file);

/// Done in the next frame.
AsyncOperationPtr NextFrameOperation();

/// Loads in the next frame.
template <class T>
Task<Ref<T>> LoadAsync(std::string path) {
    co_await Done{NextFrameOperation()};
    co_return Load<T>(path);
}

/// Destroys an asset; the next load reads its file again.
void Unload(const Ref<Asset>& asset);

/// Destroys, in the next frame, the assets to which no reference is left.
Task<> UnloadUnused();

}  // namespace kvr::engine::Resources
