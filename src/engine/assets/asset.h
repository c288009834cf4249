#pragma once

#include <string>

#include "engine/scene/object.h"

namespace kvr::engine {

/// A shared object that lives outside the scene: a picture, a sound, a deck. A described subclass is stored as a JSON
/// file of its fields, with its class under "type".
class Asset : public Object {
public:
    static void Describe(Type<Asset>& type);

    /// An asset made at run time. It lives until it is destroyed, or until `Resources::UnloadUnused` finds no
    /// reference to it.
    template <std::derived_from<Asset> T, class... Args>
    static Ref<T> Create(Args&&... args) {
        (void)TypeOf<T>();
        const auto asset = std::make_shared<T>(std::forward<Args>(args)...);
        Adopt(asset);
        return asset.get();
    }

    static void Adopt(std::shared_ptr<Asset> asset);
};

/// The content of a file as it stands.
class TextAsset final : public Asset {
public:
    explicit TextAsset(std::string text = "") : text(std::move(text)) {}

    std::string text;
};

}  // namespace kvr::engine
