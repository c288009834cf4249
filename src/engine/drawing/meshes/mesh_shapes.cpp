/*
 * Builds the geometry of a flat grid and of a slab with rounded corners. Both meshes override
 * Shape, which works from their fields alone and returns fresh geometry. The slab traces one
 * outline and uses it three times, for the front, the rim and the back. The front of both shapes
 * looks towards negative z.
 */
#include "engine/drawing/meshes/mesh_shapes.h"

#include <cmath>

namespace kvr::engine {
namespace {

// The values serve as sub-mesh numbers, so their order decides which of a renderer's materials
// each part takes.
enum SlabPart { Front, Rim, Back };

struct OutlinePoint {
    Vector2 position;
    Vector2 normal;
};

std::uint32_t nextVertex(const MeshGeometry& geometry) {
    return static_cast<std::uint32_t>(geometry.vertices.size());
}

/// The corners are clockwise.
void addQuad(MeshGeometry& geometry, std::array<std::uint32_t, 4> corners, int subMesh) {
    // Both triangles share the diagonal from the first corner to the third and keep the clockwise
    // order.
    geometry.triangles.push_back({{corners[0], corners[1], corners[2]}, subMesh});
    geometry.triangles.push_back({{corners[0], corners[2], corners[3]}, subMesh});
}

/// Clockwise from the top, as seen from the front. A sharp corner has two points, one for the normal of each side.
std::vector<OutlinePoint> outlineOf(Vector2 size, float radius) {
    // A rounded outline has 4 * 9 = 36 points, a sharp one 4 * 2 = 8.
    const int steps = radius > 0 ? 8 : 1;
    std::vector<OutlinePoint> points;
    for (int corner = 0; const Vector2& side : {Vector2(1, 1), Vector2(1, -1), Vector2(-1, -1), Vector2(-1, 1)}) {
        for (int step = 0; step <= steps; ++step) {
            const float angle = static_cast<float>(corner * steps + step) / static_cast<float>(steps) * 90 * Deg2Rad;
            const Vector2 normal{std::sin(angle), std::cos(angle)};
            // The arc's centre lies one radius inside both sides. For a size of (2, 2) and a
            // radius of 0.5, the first point is (0.5, 0.5) + (0, 0.5) = (0.5, 1).
            points.push_back({side * (size / 2.0F - radius) + normal * radius, normal});
        }
        ++corner;
    }
    return points;
}

void addFace(MeshGeometry& geometry, std::vector<OutlinePoint> outline, Vector3 size, SlabPart part) {
    const float facing = part == Front ? -1 : 1;
    // A face has a single normal, so the doubled points of sharp corners would only add empty
    // triangles. Eight points become four.
    outline.erase(std::ranges::unique(outline, {}, &OutlinePoint::position).begin(), outline.end());
    // Seen from behind the outline runs anticlockwise, so it is turned round to keep the back from
    // being culled.
    if (part == Back) std::ranges::reverse(outline);
    const std::uint32_t first = nextVertex(geometry);
    for (const OutlinePoint& point : outline) {
        // On the back u runs against x, so that the texture is not mirrored when seen from behind.
        const Vector2 uv = 0.5F - point.position * Vector2(facing, 1) / Vector2(size);
        geometry.vertices.push_back({{point.position, facing * size.z / 2}, {0, 0, facing}, uv});
    }
    // A fan from the first point, which works because the outline is convex.
    for (std::uint32_t i = first + 2; i < nextVertex(geometry); ++i)
        geometry.triangles.push_back({{first, i - 1, i}, part});
}

// The rim has vertices of its own at the faces' positions. These must match exactly for the mesh
// to find the edges between them and mark them as creases.
void addRim(MeshGeometry& geometry, std::vector<OutlinePoint> outline, Vector3 size) {
    // Repeating the first point closes the ring, and gives the seam a second pair of vertices with
    // the final u.
    outline.push_back(outline.front());
    float along = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const float step = i == 0 ? 0 : Distance(outline[i - 1].position, outline[i].position);
        // A share of the sharp rectangle's perimeter, so u ends at 1 for sharp corners and a
        // little short of it for rounded ones.
        along += step / (2 * (size.x + size.y));
        const std::uint32_t here = nextVertex(geometry);
        geometry.vertices.push_back({{outline[i].position, -size.z / 2}, {outline[i].normal, 0}, {along, 0}});
        geometry.vertices.push_back({{outline[i].position, size.z / 2}, {outline[i].normal, 0}, {along, 1}});
        // The two points of a sharp corner lie zero apart and need no quad. At the first point
        // there is no earlier pair to join.
        if (step > 0) addQuad(geometry, {here - 2, here - 1, here + 1, here}, Rim);
    }
}

}  // namespace

void QuadMesh::Describe(Type<QuadMesh>& type) {
    type.Base<Mesh>()
        .Field("size", &QuadMesh::size)
        .Field("segments", &QuadMesh::segments)
        .AfterRead(&QuadMesh::Rebuild);
}

MeshGeometry QuadMesh::Shape() const {
    // At least one cell, and at most 129 * 129 vertices.
    const std::uint32_t cells = Clamp(segments, 1, 128);
    MeshGeometry built;
    for (std::uint32_t row = 0; row <= cells; ++row) {
        for (std::uint32_t column = 0; column <= cells; ++column) {
            const Vector2 uv = Vector2(column, row) / static_cast<float>(cells);
            const std::uint32_t here = nextVertex(built);
            built.vertices.push_back({{(uv - 0.5F) * Vector2(size.x, -size.y), 0}, -Axis::Forward, uv});
            // Rows are cells + 1 vertices apart. With one cell, the last vertex is 3 and the quad
            // is 0, 1, 3, 2, clockwise from the upper left.
            if (row > 0 && column > 0) addQuad(built, {here - cells - 2, here - cells - 1, here, here - 1}, 0);
        }
    }
    return built;
}

void SlabMesh::Describe(Type<SlabMesh>& type) {
    type.Base<Mesh>()
        .Field("size", &SlabMesh::size)
        .Field("cornerRadius", &SlabMesh::cornerRadius)
        .AfterRead(&SlabMesh::Rebuild);
}

MeshGeometry SlabMesh::Shape() const {
    // A radius beyond half the shorter side would push the arcs' centres past each other and make
    // the outline cross itself.
    const std::vector<OutlinePoint> outline = outlineOf(size, Clamp(cornerRadius, 0.0F, std::min(size.x, size.y) / 2));
    MeshGeometry built;
    addFace(built, outline, size, Front);
    addRim(built, outline, size);
    addFace(built, outline, size, Back);
    return built;
}

}  // namespace kvr::engine
