/*
 * Builds meshes by moving a cross-section along a path, one row of vertices per station, and
 * joining each row to the one before. The base class walks the path and owns the vertex and
 * triangle lists; the road and the tube supply the cross-section and the optional end caps. Rows
 * find each other by index arithmetic alone, so stations must come in order from 0, each adding
 * the same number of vertices, and nothing else may add vertices until the last row is in.
 */
#include "boardview/paths/path_meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/core.h>

#include "engine/base/exceptions.h"

namespace kvr::boardview {

using engine::Vector2;
using engine::Vector3;

void PathZindleMesh::Describe(engine::Type<PathZindleMesh>& type) {
    type.Base<Component>()
        .Field("path", &PathZindleMesh::path)
        .Field("startingFrom", &PathZindleMesh::startingFrom)
        .Field("endTo", &PathZindleMesh::endTo)
        .Field("pieces", &PathZindleMesh::pieces)
        .Field("sections", &PathZindleMesh::sections)
        .Field("flipped", &PathZindleMesh::flipped)
        .Field("autoUpdateMesh", &PathZindleMesh::autoUpdateMesh)
        .Operation("Generate", &PathZindleMesh::Generate);
}

// The two triangles share the edge from b to c. Flipping reverses the corner order of both, which
// turns their visible side; the normals are turned separately, by `oriented`, and the two must
// agree.
void PathZindleMesh::addQuad(std::vector<int>& list, int a, int b, int c, int d) const {
    if (flipped) {
        list.insert(list.end(), {c, b, a, d, b, c});
    } else {
        list.insert(list.end(), {a, b, c, c, b, d});
    }
}

// The three lists grow together, so that one index serves position, normal and texture coordinate
// alike; `geometry` reads them in step.
int PathZindleMesh::addVertex(Vector3 worldPoint, Vector3 normal, Vector2 uv) {
    vertices.push_back(transform().InverseTransformPoint(worldPoint));
    normals.push_back(normal);
    UVs.push_back(uv);
    return static_cast<int>(vertices.size()) - 1;
}

// Stations are spread evenly over the key times: with keys from time 0 to 2 and 20 pieces, station
// 5 reads the curve at 0.5. The keys need not be sorted, but there must be at least one to take
// the range from.
float PathZindleMesh::alongCurve(const engine::AnimationCurve& curve, int piece) const {
    if (curve.keys.empty()) throw engine::ArgumentException(fmt::format("The curve of {} has no keys", Name()));
    const auto [first, last] = std::ranges::minmax(curve.keys, {}, &engine::Keyframe::time);
    const float share = static_cast<float>(piece) / static_cast<float>(pieces);
    return curve.Evaluate(first.time + (last.time - first.time) * share);
}

void PathZindleMesh::Generate() {
    if (!path) return;
    // The corrected values stay in the fields. They also keep the divisions by `pieces` and
    // `sections` from dividing by zero.
    if (pieces <= 2) pieces = 3;
    sections = std::max(sections, 2);

    _mf = GetComponent<engine::MeshRenderer>();
    if (!_mf) _mf = sceneObject().AddComponent<engine::MeshRenderer>();
    // A mesh that the renderer already has is emptied and filled again in place, so whatever else
    // refers to it sees the new shape.
    if (!_mf->mesh) _mf->mesh = engine::Asset::Create<engine::Mesh>();
    mesh = _mf->mesh;
    mesh->Clear();
    vertices.clear();
    normals.clear();
    UVs.clear();
    triangles.clear();
    triangles2.clear();
    triangles3.clear();

    InitializeMesh();
    const engine::Transform& rail = path->transform();
    // Both ends are stations, so 20 pieces take 21 rows. From 0.5 to 1, station 5 of 20 lies at
    // 0.5 + 0.25 * 0.5 = 0.625 of the path.
    for (int k = 0; k <= pieces; ++k) {
        const float p = startingFrom + static_cast<float>(k) / static_cast<float>(pieces) * (endTo - startingFrom);
        const PathSamples::Point point = path->PointAt(p);
        // Samples are in the path object's space, so its transform takes point and rotation to the
        // world before the cross-section is laid out.
        const engine::Quaternion q = rail.Rotation() * point.rotation;
        GenerateMeshPart(k, rail.TransformPoint(point.position), q * engine::Axis::Forward,
                         engine::Normalized(q * engine::Axis::Right), engine::Normalized(q * -engine::Axis::Up));
    }
    FinalizeMesh();
    mesh->SetGeometry(geometry());
}

engine::MeshGeometry PathZindleMesh::geometry() const {
    engine::MeshGeometry built;
    built.vertices.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) built.vertices.push_back({vertices[i], normals[i], UVs[i]});
    const std::vector<int>* lists[] = {&triangles, &triangles2, &triangles3};
    // Triangles in a list beyond the number of materials are left out of the mesh: a subclass that
    // fills `triangles3` must answer 3 here.
    const int subMeshes = std::min(GetNumberOfMaterials(), 3);
    for (int subMesh = 0; subMesh < subMeshes; ++subMesh) {
        const std::vector<int>& corners = *lists[subMesh];
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            built.triangles.push_back(
                {{static_cast<std::uint32_t>(corners[i]), static_cast<std::uint32_t>(corners[i + 1]),
                  static_cast<std::uint32_t>(corners[i + 2])},
                 subMesh});
        }
    }
    return built;
}

void PathZindleRoad::Describe(engine::Type<PathZindleRoad>& type) {
    type.Base<PathZindleMesh>()
        .Field("closeFront", &PathZindleRoad::closeFront)
        .Field("closeBack", &PathZindleRoad::closeBack)
        .Field("widthType", &PathZindleRoad::widthType)
        .Field("width", &PathZindleRoad::width)
        .Field("height", &PathZindleRoad::height)
        .Field("widthCurve", &PathZindleRoad::widthCurve);
}

// The corner lists hold indices into the vertices of the previous build, which `Generate` has just
// cleared.
void PathZindleRoad::InitializeMesh() {
    frontVertices.clear();
    backVertices.clear();
}

// A row holds `sections` + 5 vertices in a fixed order: the foot and top of the left wall,
// `sections` + 1 across the surface, then the top and foot of the right wall. With 5 sections
// these are 0 and 1, 2 to 7, 8 and 9. The edge points appear twice because wall and surface need
// different normals there. A change to this order must be carried into the quads below.
void PathZindleRoad::GenerateMeshPart(int piece, Vector3 point, Vector3 direction, Vector3 sideAxis, Vector3 downAxis) {
    const float w = widthType == WidthType::Curve ? alongCurve(widthCurve, piece) : width;
    const float h = w / 2;
    const Vector3 x = sideAxis;
    // The walls drop along the world's vertical, not along `downAxis`, so they stay upright where
    // the path rolls.
    const Vector3 up = engine::Axis::Up * height;
    const float v = static_cast<float>(piece) / static_cast<float>(pieces);

    const int outerLeft = addVertex(point + x * h - up, oriented(-x), {0, v});
    const int left = addVertex(point + x * h, oriented(-x), {1, v});
    for (int i = 0; i <= sections; ++i) {
        const float across = static_cast<float>(i) / static_cast<float>(sections);
        addVertex(point + x * (h - w * across), oriented(-downAxis), {across, v});
    }
    const int right = addVertex(point - x * h, oriented(x), {1, v});
    const int outerRight = addVertex(point - x * h - up, oriented(x), {0, v});

    if (piece == 0) {
        frontVertices = {outerLeft, left, right, outerRight};
        frontNormal = oriented(-direction);
    }
    if (piece == pieces) {
        backVertices = {outerLeft, left, right, outerRight};
        backNormal = oriented(direction);
    }
    // The first row has no earlier one to join.
    if (piece == 0) return;
    const int stride = sections + 5;
    const int b = piece * stride;
    const int before = b - stride;
    AddQuad2(b, before, b + 1, before + 1);
    // Surface vertices start at 2, and joining neighbours gives one quad per section: with 5
    // sections, j runs from 2 to 6 and the last quad ends at vertex 7.
    for (int j = 2; j <= sections + 1; ++j) AddQuad1(b + j, before + j, b + j + 1, before + j + 1);
    AddQuad2(b + sections + 3, before + sections + 3, b + sections + 4, before + sections + 4);
}

// The cap gets its own copies of the four corners, since the wall vertices carry sideways normals
// and other texture coordinates. Stored vertices are local while `addVertex` expects a world
// point, hence the conversion and back.
void PathZindleRoad::closeEnd(const std::vector<int>& corners, Vector3 normal, bool front) {
    if (corners.size() != 4) return;
    const Vector2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int c[4];
    for (int i = 0; i < 4; ++i) {
        const Vector3 local = vertices[static_cast<std::size_t>(corners[static_cast<std::size_t>(i)])];
        c[i] = addVertex(transform().TransformPoint(local), normal, uvs[i]);
    }
    // The two orders split the cap along the same diagonal but wind in opposite directions, as the
    // two ends face opposite ways.
    if (front) {
        AddQuad3(c[2], c[1], c[3], c[0]);
    } else {
        AddQuad3(c[0], c[1], c[3], c[2]);
    }
}

// Caps come after the last row, because vertices added earlier would shift the row offsets.
void PathZindleRoad::FinalizeMesh() {
    if (closeFront) closeEnd(frontVertices, frontNormal, true);
    if (closeBack) closeEnd(backVertices, backNormal, false);
}

void PathZindleTorus::Describe(engine::Type<PathZindleTorus>& type) {
    type.Base<PathZindleMesh>()
        .Field("closeFront", &PathZindleTorus::closeFront)
        .Field("closeBack", &PathZindleTorus::closeBack)
        .Field("radiusType", &PathZindleTorus::radiusType)
        .Field("radius", &PathZindleTorus::radius)
        .Field("radiusCurve", &PathZindleTorus::radiusCurve)
        .Field("angleOffset", &PathZindleTorus::angleOffset)
        .Field("twist", &PathZindleTorus::twist);
}

void PathZindleTorus::InitializeMesh() {
    // The twist adds up from station to station, so a second build would otherwise start at the
    // angle where the last one ended.
    fTwist = 0;
    frontVertices.clear();
    backVertices.clear();
}

// Lays a ring of `sections` + 1 vertices. The last falls on the first one's place but has the
// texture coordinate 1 instead of 0, so the texture meets at the seam rather than running
// backwards across the final section. Angle 0 points along `downAxis`.
void PathZindleTorus::GenerateMeshPart(int piece, Vector3 point, Vector3 direction, Vector3 sideAxis,
                                       Vector3 downAxis) {
    const float r = radiusType == RadiusType::Curve ? alongCurve(radiusCurve, piece) : radius;
    std::vector<int> ring;
    for (int i = 0; i <= sections; ++i) {
        const float angle = angleOffset * std::numbers::pi_v<float> / 180 + fTwist +
                            static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(sections);
        const Vector3 vertex = point + sideAxis * (r * std::sin(angle)) + downAxis * (r * std::cos(angle));
        ring.push_back(addVertex(vertex, oriented(engine::Normalized(vertex - point)),
                                 {static_cast<float>(i) / static_cast<float>(sections),
                                  static_cast<float>(piece) / static_cast<float>(pieces)}));
    }
    if (piece == 0) {
        frontVertices = ring;
        frontNormal = oriented(-direction);
        // The centre is kept in local space, to be subtracted from the stored local vertices when
        // the cap is made.
        frontPosition = transform().InverseTransformPoint(point);
    }
    if (piece == pieces) {
        backVertices = ring;
        backNormal = oriented(direction);
        backPosition = transform().InverseTransformPoint(point);
    }
    // Added after the ring is placed, so station 0 is untwisted: with a twist of 50, station 4 is
    // turned by 4 * 0.5 = 2 radians.
    fTwist += twist / 100;
    if (piece == 0) return;
    for (int i = 0; i < sections; ++i) {
        // One ring earlier is `sections` + 1 indices back. With 5 sections, the first quad of
        // station 1 joins 6 and 7 to 0 and 1.
        const int a = i + piece * (sections + 1);
        AddQuad1(a, a - sections - 1, a + 1, a - sections);
    }
}

void PathZindleTorus::closeEnd(const std::vector<int>& ring, Vector3 centre, Vector3 normal) {
    if (ring.empty()) return;
    const auto copy = [&](int index) {
        const Vector3 local = vertices[static_cast<std::size_t>(index)];
        return addVertex(transform().TransformPoint(local), normal, {local.x - centre.x, local.y - centre.y});
    };
    // The cap is a fan around the ring's first vertex, with three fresh vertices per triangle so
    // that they can carry the cap's normal: 5 sections add 5 triangles and 15 vertices.
    for (std::size_t j = 0; j + 1 < ring.size(); ++j) {
        const int first = copy(ring.front());
        const int next = copy(ring[j + 1]);
        const int own = copy(ring[j]);
        if (flipped) {
            triangles2.insert(triangles2.end(), {own, next, first});
        } else {
            triangles2.insert(triangles2.end(), {first, next, own});
        }
    }
}

void PathZindleTorus::FinalizeMesh() {
    if (closeFront) closeEnd(frontVertices, frontPosition, frontNormal);
    if (closeBack) closeEnd(backVertices, backPosition, backNormal);
}

}  // namespace kvr::boardview
