#pragma once

#include <vector>

#include "engine/drawing/drawable.h"
#include "engine/drawing/material.h"
#include "engine/drawing/meshes/mesh.h"

namespace kvr::engine {

/// Draws a mesh, without its back faces.
class MeshRenderer : public Drawable {
public:
    static void Describe(Type<MeshRenderer>& type);

    /// The first of the materials.
    Ref<Material> GetMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void SetMaterial(Ref<Material> material);

    bool IsOpaque() const override;
    Placement Place() const override;
    void AddTo(Fingerprint& print) const override;
    void Draw(Painter& painter) override;

    Ref<Mesh> mesh;
    /// One for each sub-mesh; the last also serves those beyond it.
    std::vector<Ref<Material>> materials;
};

}  // namespace kvr::engine
