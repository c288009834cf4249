#pragma once

#include "engine/drawing/meshes/mesh.h"

namespace kvr::engine {

/// A rectangle in the xy plane that faces -z, like a canvas.
class QuadMesh final : public Mesh {
public:
    static void Describe(Type<QuadMesh>& type);
    QuadMesh() { Reshape(); }
    /// Call it after changing a field from code.
    void Rebuild() { Reshape(); }

    Vector2 size{1};
    /// The cells along each side. Light is worked out at vertices, so a pool of it needs about 24.
    int segments = 1;

private:
    MeshGeometry Shape() const override;
};

/// A box around the origin whose corners may be rounded in the xy plane: a card, a pile, a board.
/// Its sub-meshes are the front (towards -z), the rim and the back. On the rim, v runs from front to back.
class SlabMesh final : public Mesh {
public:
    static void Describe(Type<SlabMesh>& type);
    SlabMesh() { Reshape(); }
    /// Call it after changing a field from code.
    void Rebuild() { Reshape(); }

    Vector3 size{1};
    float cornerRadius = 0;

private:
    MeshGeometry Shape() const override;
};

}  // namespace kvr::engine
