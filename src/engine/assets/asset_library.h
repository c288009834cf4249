#pragma once

#include <functional>
#include <optional>

#include "engine/assets/asset.h"
#include "engine/assets/asset_files.h"
#include "engine/scene/scene_object.h"

namespace kvr::engine {

/// Makes an asset of a file's bytes, through `Asset::Create`. It throws for a file that it cannot use.
using AssetDecoder = std::function<Ref<Asset>(const std::string& path, std::string bytes)>;

/// Teaches every library a kind of file: `RegisterAssetFormat(".png", TypeOf<Sprite>(), decodePicture)`.
/// One extension may have several classes. JSON files and text assets need no registering.
void RegisterAssetFormat(std::string extension, const TypeInfo& type, AssetDecoder decode);

/// Turns a set of files into templates and assets, each made once and then shared: the package, or a content bundle.
class AssetLibrary {
public:
    /// A library other than the package finds there whatever its own files refer to and it does not hold.
    explicit AssetLibrary(std::unique_ptr<AssetFiles> files) : files(std::move(files)) {}

    /// The asset or template at a path, with or without its extension. For a component class or an interface it is
    /// that component of the template's root. Absent when the file is missing or holds something else; a faulty file
    /// is absent too, and is logged.
    template <class T>
    Ref<T> Load(const std::string& path) {
        return Load(path, TypeOf<Ref<T>>()).template As<T>();
    }
    /// `reference` is the type of a `Ref` to what is wanted.
    Ref<Object> Load(const std::string& path, const TypeInfo& reference);
    /// Like `Load`, but a faulty file throws.
    Ref<Object> LoadOrThrow(const std::string& path, const TypeInfo& reference);

    /// Everything of that type below a folder, in the order of the paths; or the one file at that path.
    template <class T>
    std::vector<Ref<T>> LoadAll(const std::string& path) {
        std::vector<Ref<T>> found;
        std::vector<std::string> paths = List(path);
        if (paths.empty()) paths.push_back(path);
        for (const std::string& each : paths) {
            if (Ref<T> asset = Load<T>(each)) found.push_back(asset);
        }
        return found;
    }

    bool Contains(const std::string& file) const { return files->Contains(file); }
    std::vector<std::string> List(const std::string& folder = "") const { return files->List(folder); }

    /// The inert roots of a scene file. Throws `DataException` for a faulty one.
    std::vector<Ref<SceneObject>> BuildScene(const std::string& file);
    /// A JSON file of this library or else of the package, parsed once. Throws when it is missing or faulty.
    Value Document(const std::string& file);

    /// Destroys all that has been loaded from here. Without this, it outlives the library.
    void DestroyLoaded();

private:
    Ref<Object> loadDecoded(const std::string& path, const TypeInfo& wanted);
    Ref<Object> loadDocument(const std::string& file, const TypeInfo& wanted);
    /// What was made under `key` before, or else what `make` makes; it calls `keep` as soon as the object exists.
    Ref<Object> once(const std::string& key, const std::string& file,
                     FunctionRef<void(FunctionRef<void(Object&)>)> make);

    std::unique_ptr<AssetFiles> files;
    OrderedMap<std::string, Value> documents;
    /// By instance id, so that the library itself does not count as a user of an asset.
    OrderedMap<std::string, int> loaded;
    int nesting = 0;
};

}  // namespace kvr::engine
