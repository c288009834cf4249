#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/maths/bounds.h"

namespace kvr::engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    /// (0, 0) is the texture's upper left corner.
    Vector2 uv;
};

struct MeshTriangle {
    /// Clockwise when seen from the front.
    std::array<std::uint32_t, 3> corners{};
    /// Which of a renderer's materials it takes.
    int subMesh = 0;
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;
};

/// Triangles to draw. Their edges are found once, so that outlines and creases can be drawn smooth.
class Mesh : public Asset {
public:
    struct Edge {
        static constexpr int Open = -1;

        int triangle = 0;
        /// It runs from this corner of the triangle to the next.
        int side = 0;
        int neighbour = Open;
        /// The neighbour has vertices of its own here, and so another shade or texture.
        bool isCrease = false;
    };

    /// Throws `ArgumentOutOfRangeException` for a corner that is no vertex.
    void SetGeometry(MeshGeometry value);
    void Clear() { SetGeometry({}); }

    const MeshGeometry& Geometry() const { return shaped().geometry; }
    /// Three for each triangle.
    const std::vector<Edge>& Edges() const { return shaped().edges; }
    const Bounds& LocalBounds() const { return shaped().bounds; }
    /// Counts the changes of the geometry.
    int Version() const { return version; }

protected:
    /// For a mesh that its own fields shape: it takes the geometry of `Shape` when it is next asked for, so that a mesh
    /// that is never drawn, as those of a screen not yet shown, is never made.
    void Reshape() {
        reshape = true;
        ++version;
    }
    virtual MeshGeometry Shape() const { return {}; }

private:
    const Mesh& shaped() const;
    void store(MeshGeometry value);

    MeshGeometry geometry;
    std::vector<Edge> edges;
    Bounds bounds;
    int version = 0;
    mutable bool reshape = false;
};

}  // namespace kvr::engine
