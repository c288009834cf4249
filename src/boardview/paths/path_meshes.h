#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <vector>

#include "boardview/paths/path_zindle.h"
#include "engine/drawing/meshes/mesh_renderer.h"

namespace kvr::boardview {

/// Sweeps a cross-section along a path into a mesh of up to three sub-meshes; built on request, as an editing
/// operation. Vertices lie in this object's space.
class PathZindleMesh : public engine::Component {
public:
    static void Describe(engine::Type<PathZindleMesh>& type);

    /// Builds the mesh into the object's mesh renderer, adding either when it is missing; nothing without a path.
    void Generate();
    virtual int GetNumberOfMaterials() const { return 1; }

    // Each adds the triangles (a, b, c) and (c, b, d) to one sub-mesh, turned round when the mesh is flipped.
    void AddQuad1(int a, int b, int c, int d) { addQuad(triangles, a, b, c, d); }
    void AddQuad2(int a, int b, int c, int d) { addQuad(triangles2, a, b, c, d); }
    void AddQuad3(int a, int b, int c, int d) { addQuad(triangles3, a, b, c, d); }

    engine::Ref<PathZindle> path;
    /// The part of the path covered.
    float startingFrom = 0;
    float endTo = 1;
    /// Steps along the path, and the subdivision across it.
    int pieces = 20;
    int sections = 5;
    /// Turns faces and normals inside out.
    bool flipped = false;
    bool autoUpdateMesh = true;

    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> UVs;
    std::vector<int> triangles;
    std::vector<int> triangles2;
    std::vector<int> triangles3;

protected:
    virtual void InitializeMesh() = 0;
    virtual void FinalizeMesh() = 0;
    /// One station of the sweep; `point` is in the world, the axes are normalised.
    virtual void GenerateMeshPart(int piece, engine::Vector3 point, engine::Vector3 direction, engine::Vector3 sideAxis,
                                  engine::Vector3 downAxis) = 0;

    /// Appends a vertex in this object's space and answers its index.
    int addVertex(engine::Vector3 worldPoint, engine::Vector3 normal, engine::Vector2 uv);
    /// A curve's value at station `piece`, spread over the curve's range of key times.
    float alongCurve(const engine::AnimationCurve& curve, int piece) const;
    engine::Vector3 oriented(engine::Vector3 normal) const { return flipped ? -normal : normal; }

    engine::Ref<engine::MeshRenderer> _mf;
    engine::Ref<engine::Mesh> mesh;

private:
    void addQuad(std::vector<int>& list, int a, int b, int c, int d) const;
    engine::MeshGeometry geometry() const;
};

BOOST_DEFINE_ENUM_CLASS(WidthType, Constant, Curve)
BOOST_DEFINE_ENUM_CLASS(RadiusType, Constant, Curve)

/// A flat road with low walls: the top, the walls and the end caps take a material each.
class PathZindleRoad : public PathZindleMesh {
public:
    static void Describe(engine::Type<PathZindleRoad>& type);

    int GetNumberOfMaterials() const override { return 3; }

    bool closeFront = false;
    bool closeBack = false;
    WidthType widthType = WidthType::Constant;
    float width = 1;
    float height = 0.3F;
    engine::AnimationCurve widthCurve;

    std::vector<int> frontVertices;
    std::vector<int> backVertices;
    engine::Vector3 frontNormal{0};
    engine::Vector3 backNormal{0};

protected:
    void InitializeMesh() override;
    void FinalizeMesh() override;
    void GenerateMeshPart(int piece, engine::Vector3 point, engine::Vector3 direction, engine::Vector3 sideAxis,
                          engine::Vector3 downAxis) override;

private:
    void closeEnd(const std::vector<int>& corners, engine::Vector3 normal, bool front);
};

/// A circular tube, which may twist; the tube and the end caps take a material each.
class PathZindleTorus : public PathZindleMesh {
public:
    static void Describe(engine::Type<PathZindleTorus>& type);

    int GetNumberOfMaterials() const override { return 2; }

    bool closeFront = false;
    bool closeBack = false;
    RadiusType radiusType = RadiusType::Constant;
    float radius = 1;
    engine::AnimationCurve radiusCurve;
    /// Degrees.
    float angleOffset = 0;
    /// A hundredth of it, in radians, for each station.
    float twist = 0;

    std::vector<int> frontVertices;
    std::vector<int> backVertices;
    float fTwist = 0;
    engine::Vector3 frontNormal{0};
    engine::Vector3 backNormal{0};
    engine::Vector3 frontPosition{0};
    engine::Vector3 backPosition{0};

protected:
    void InitializeMesh() override;
    void FinalizeMesh() override;
    void GenerateMeshPart(int piece, engine::Vector3 point, engine::Vector3 direction, engine::Vector3 sideAxis,
                          engine::Vector3 downAxis) override;

private:
    void closeEnd(const std::vector<int>& ring, engine::Vector3 centre, engine::Vector3 normal);
};

}  // namespace kvr::boardview
