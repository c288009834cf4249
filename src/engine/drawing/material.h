#pragma once

#include <map>
#include <string_view>

#include "engine/drawing/fingerprint.h"
#include "engine/drawing/pictures/texture.h"

namespace kvr::engine {

/// The look of a surface.
class Material final : public Asset {
public:
    static void Describe(Type<Material>& type);

    /// The number under which a named float is kept. Drawing reads "_Dissolver", which fades the surface away
    /// as it goes from 0 to 1.
    static int PropertyToID(std::string_view name);
    /// 0 for one that was never set.
    float GetFloat(int property) const;
    void SetFloat(int property, float value) { floats[property] = value; }

    /// The colour after dissolving.
    Color Tint() const;
    void AddTo(Fingerprint& print) const;

    Color color = Color::White;
    Ref<Texture> texture;
    /// How often the texture repeats across the surface.
    Vector2 tiling{1};
    /// The share of the screen's resolution at which the texture is rasterised; soft art needs less than all.
    float resolution = 1;
    bool lit = true;
    /// For a texture that can be seen through.
    bool transparent = false;

private:
    std::map<int, float> floats;
};

}  // namespace kvr::engine
