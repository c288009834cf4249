#pragma once

#include "engine/assets/asset_library.h"

namespace kvr::engine {

/// Downloadable content: a zip of the same files as the package's, and so data only.
class ContentBundle final : public AssetLibrary {
public:
    /// Throws `FormatException` for bytes that are no sound bundle.
    explicit ContentBundle(std::string_view zip) : AssetLibrary(AssetFiles::InZip(zip)) {}

    /// Whether a name must be given in its file's own case.
    enum class NameCase { Any, Exact };

    /// Like `Load`, for a name as people give it: a path or a file's name, with or without extension, in any case
    /// unless `Exact` is asked.
    template <class T>
    Ref<T> LoadNamed(std::string_view name, NameCase nameCase = NameCase::Any) {
        return LoadNamed(name, TypeOf<Ref<T>>(), nameCase).template As<T>();
    }
    Ref<Object> LoadNamed(std::string_view name, const TypeInfo& reference, NameCase nameCase = NameCase::Any);
};

}  // namespace kvr::engine
