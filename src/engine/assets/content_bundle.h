#pragma once

#include "engine/assets/asset_library.h"

namespace kvr::engine {

/// Downloadable content: a zip of the same files as the package's, and so data only.
class ContentBundle final : public AssetLibrary {
public:
    /// Throws `FormatException` for bytes that are no sound bundle.
    explicit ContentBundle(std::string_view zip) : AssetLibrary(AssetFiles::InZip(zip)) {}

    /// Like `Load`, for a name as people give it: a path or a file's name, with or without extension, in any case.
    template <class T>
    Ref<T> LoadNamed(std::string_view name) {
        return LoadNamed(name, TypeOf<Ref<T>>()).template As<T>();
    }
    Ref<Object> LoadNamed(std::string_view name, const TypeInfo& reference);
};

}  // namespace kvr::engine
