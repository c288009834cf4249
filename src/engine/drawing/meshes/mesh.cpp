/*
 * Stores a mesh's triangles together with the edges and bounds derived from them. New geometry
 * arrives through SetGeometry at once, or through Shape when an accessor first needs it. Both ways
 * end in store, which keeps the three in step.
 */
#include "engine/drawing/meshes/mesh.h"

#include <map>
#include <utility>

#include "engine/base/exceptions.h"

namespace kvr::engine {
namespace {

std::vector<Mesh::Edge> findEdges(const MeshGeometry& geometry) {
    struct Side {
        int triangle;
        std::uint32_t from;
        std::uint32_t to;
    };
    // Keyed by position, not by index, so that triangles with separate vertices at the same place
    // still count as neighbours.
    const auto keyOf = [&](std::uint32_t from, std::uint32_t to) {
        const Vector3 a = geometry.vertices[from].position;
        const Vector3 b = geometry.vertices[to].position;
        return std::array{a.x, a.y, a.z, b.x, b.y, b.z};
    };

    std::vector<Side> sides;
    std::map<std::array<float, 6>, Side> byEnds;
    for (int triangle = 0; const MeshTriangle& each : geometry.triangles) {
        for (int i = 0; i < 3; ++i) {
            const Side& side = sides.emplace_back(Side{triangle, each.corners[i], each.corners[(i + 1) % 3]});
            // Where several sides run the same way between the same positions, the first one
            // stays.
            byEnds.emplace(keyOf(side.from, side.to), side);
        }
        ++triangle;
    }

    std::vector<Mesh::Edge> edges;
    for (const Side& side : sides) {
        // Three sides per triangle were added in order, so the count so far gives the side: the
        // fifth edge, with four before it, is side 1.
        Mesh::Edge edge{.triangle = side.triangle, .side = static_cast<int>(edges.size() % 3)};
        // Neighbours with the same winding run along their common edge in opposite directions,
        // hence the swapped ends.
        if (const auto twin = byEnds.find(keyOf(side.to, side.from)); twin != byEnds.end()) {
            edge.neighbour = twin->second.triangle;
            edge.isCrease = twin->second.from != side.to || twin->second.to != side.from;
        }
        edges.push_back(edge);
    }
    return edges;
}

}  // namespace

void Mesh::SetGeometry(MeshGeometry value) {
    // This comes first because it can throw, and then the old geometry, a pending reshape and the
    // version all stay as they were.
    store(std::move(value));
    reshape = false;
    ++version;
}

const Mesh& Mesh::shaped() const {
    // A mesh is made and drawn on the main thread only, so that the first to ask makes it for all.
    if (std::exchange(reshape, false)) const_cast<Mesh&>(*this).store(Shape());
    return *this;
}

void Mesh::store(MeshGeometry value) {
    // Checked before anything is replaced, since findEdges uses the corners as indices.
    for (const MeshTriangle& triangle : value.triangles) {
        if (std::ranges::max(triangle.corners) >= value.vertices.size()) {
            throw ArgumentOutOfRangeException("A triangle's corner is not a vertex of the mesh.");
        }
    }
    geometry = std::move(value);
    edges = findEdges(geometry);
    // Starts at a vertex, as starting at the origin would stretch the bounds of a mesh that lies
    // away from it.
    bounds = {geometry.vertices.empty() ? Vector3(0) : geometry.vertices.front().position};
    for (const MeshVertex& vertex : geometry.vertices) bounds.Encapsulate(vertex.position);
}

}  // namespace kvr::engine
