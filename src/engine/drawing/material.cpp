/*
 * Keeps a surface's named floats under hashed numbers and derives its tint from one of them.
 */
#include "engine/drawing/material.h"

namespace kvr::engine {

void Material::Describe(Type<Material>& type) {
    type.Base<Asset>()
        .Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("tiling", &Material::tiling)
        .Field("resolution", &Material::resolution)
        .Field("lit", &Material::lit)
        .Field("transparent", &Material::transparent);
}

int Material::PropertyToID(std::string_view name) {
    // The hash is sure to be the same only within one run of the program, so these numbers must
    // not be saved.
    return static_cast<int>(std::hash<std::string_view>()(name));
}

float Material::GetFloat(int property) const {
    const auto found = floats.find(property);
    return found == floats.end() ? 0 : found->second;
}

Color Material::Tint() const {
    // A value of 0.25 leaves three quarters of the alpha; an unset one leaves it whole.
    return color.WithAlpha(color.a * (1 - Clamp01(GetFloat(PropertyToID("_Dissolver")))));
}

void Material::AddTo(Fingerprint& print) const {
    // Takes the tint rather than the plain colour, so that dissolving changes the print too.
    print.Add(Tint(), texture, tiling, resolution, lit, transparent);
}

}  // namespace kvr::engine
