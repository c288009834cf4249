#include "engine/drawing/meshes/mesh_renderer.h"

#include <glm/matrix.hpp>

#include <limits>

#include "engine/drawing/camera.h"
#include "engine/drawing/light.h"
#include "engine/drawing/painter.h"

namespace kvr::engine {
namespace {

/// The summed measures of triangles in a plane.
struct Extent {
    void Add(Vector2 a, Vector2 b, Vector2 c) {
        perimeter += Distance(a, b) + Distance(b, c) + Distance(c, a);
        area += Magnitude(Cross({b - a, 0}, {c - a, 0})) / 2;
    }

    float perimeter = 0;
    float area = 0;
};

/// One mesh as one camera sees it.
class ProjectedMesh {
public:
    ProjectedMesh(Painter& painter, const Mesh& mesh, const Matrix4& localToWorld)
        : painter(painter), mesh(mesh), localToWorld(localToWorld), painted(mesh.Geometry().triangles.size()) {
        const Matrix4 localToClip = painter.worldToClip * localToWorld;
        for (const MeshVertex& vertex : mesh.Geometry().vertices)
            inClip.push_back(localToClip * Vector4(vertex.position, 1));
        mirroring = Sign(glm::determinant(localToWorld));
    }

    /// Paints the triangles of the sub-meshes from `first` to `last` that face the camera.
    void PaintFaces(const Material& material, int first, int last, DepthMode depth) {
        std::vector<std::size_t> chosen;
        for (std::size_t i = 0; i < painted.size(); ++i) {
            if (triangle(i).subMesh >= first && triangle(i).subMesh <= last && facesCamera(triangle(i)))
                chosen.push_back(i);
        }
        if (chosen.empty()) return;
        const TextureRegion region = regionFor(material, chosen);
        const std::uint32_t base = addVertices(material, region);
        for (const std::size_t i : chosen) {
            painter.list.AddTriangles({region.texture, depth}, false, base, triangle(i).corners);
            painted[i] = Painted{base, region.texture};
        }
    }

    /// Smooths outlines and creases with a strip that fades out over one pixel, at a fraction of multisampling's cost.
    void PaintFringes() {
        for (const Mesh::Edge& edge : mesh.Edges()) {
            const bool isOutline = edge.neighbour == Mesh::Edge::Open || !painted[edge.neighbour];
            const bool ownsCrease = edge.isCrease && edge.triangle < edge.neighbour;
            if (painted[edge.triangle] && (isOutline || ownsCrease)) paintFringe(edge, *painted[edge.triangle]);
        }
    }

private:
    struct Painted {
        std::uint32_t base;
        unsigned texture;
    };

    const MeshTriangle& triangle(std::size_t index) const { return mesh.Geometry().triangles[index]; }
    Vector2 toPixels(Vector4 clip) const { return Vector2(clip) / clip.w * painter.viewportSize / 2.0F; }

    /// In homogeneous coordinates, which also serve a triangle that reaches behind the camera.
    bool facesCamera(const MeshTriangle& each) const {
        const auto corner = [&](int i) {
            const Vector4 clip = inClip[each.corners[i]];
            return Vector3(clip.x, clip.y, clip.w);
        };
        return Dot(Cross(corner(1) - corner(0), corner(2) - corner(0)), corner(0)) * mirroring < 0;
    }

    TextureRegion regionFor(const Material& material, const std::vector<std::size_t>& triangles) const {
        if (!material.texture) return painter.textures.White();
        const Texture& texture = *material.texture;
        const float scale = pixelsPerTexel(triangles, material.tiling * texture.Size()) * material.resolution;
        const bool repeats = material.tiling != Vector2(1);
        // Large art that reaches beyond the screen, as a table does, is drawn only as far as the screen shows it.
        constexpr long long LargePixels = 1 << 19;
        const Vector2Int size = texture.SizeAt(scale);
        if (repeats || !texture.IsVector() || static_cast<long long>(size.x) * size.y < LargePixels) {
            return painter.textures.Find(texture, scale, repeats);
        }
        const Rect shown = shownPart(triangles);
        if (shown == Rect{0, 0, 1, 1}) return painter.textures.Find(texture, scale);
        // The region of the whole, which reaches past the part drawn where no one sees it.
        return painter.textures.FindPart(texture, scale, shown)
            .Part(Rect::FromMinMax(-shown.Min() / shown.Size(), (Vector2(1) - shown.Min()) / shown.Size()));
    }

    /// The part of the texture that the triangles on the screen cover, in shares of it from its upper left corner, and
    /// widened to sixteenths of it, so that a small move of the camera or of the mesh finds it drawn already.
    Rect shownPart(const std::vector<std::size_t>& triangles) const {
        constexpr float Step = 1.0F / 16;
        Vector2 least(1), most(0);
        for (const std::size_t i : triangles) {
            const auto& corners = triangle(i).corners;
            Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
            bool behind = false;
            for (const std::uint32_t corner : corners) {
                const Vector4& clip = inClip[corner];
                behind |= clip.w <= 0;
                if (clip.w > 0) {
                    low = glm::min(low, Vector2(clip) / clip.w);
                    high = glm::max(high, Vector2(clip) / clip.w);
                }
            }
            // One that reaches behind the camera counts as shown.
            if (!behind && (high.x < -1 || high.y < -1 || low.x > 1 || low.y > 1)) continue;
            for (const std::uint32_t corner : corners) {
                const Vector2 uv = glm::clamp(mesh.Geometry().vertices[corner].uv, Vector2(0), Vector2(1));
                least = glm::min(least, uv);
                most = glm::max(most, uv);
            }
        }
        if (least.x >= most.x || least.y >= most.y) return {0, 0, 1, 1};
        least = glm::floor(least / Step) * Step;
        most = glm::min(glm::ceil(most / Step) * Step, Vector2(1));
        return Rect::FromMinMax(least, most);
    }

    /// On average; but where the texture is squeezed one way, as on a pile's rim, few enough that it does not shimmer.
    float pixelsPerTexel(const std::vector<std::size_t>& triangles, Vector2 texelsPerUv) const {
        Extent onScreen;
        Extent inTexture;
        const auto pixel = [&](std::uint32_t vertex) { return toPixels(inClip[vertex]); };
        const auto texel = [&](std::uint32_t vertex) { return mesh.Geometry().vertices[vertex].uv * texelsPerUv; };
        for (const std::size_t i : triangles) {
            const auto [a, b, c] = triangle(i).corners;
            if (std::min({inClip[a].w, inClip[b].w, inClip[c].w}) <= 0) continue;
            onScreen.Add(pixel(a), pixel(b), pixel(c));
            inTexture.Add(texel(a), texel(b), texel(c));
        }
        if (inTexture.area <= 0 || onScreen.area <= 0) return 1;
        const float along = onScreen.perimeter / inTexture.perimeter;
        const float across = onScreen.area / inTexture.area / along;
        return std::min(along, 1.5F * across);
    }

    std::uint32_t addVertices(const Material& material, const TextureRegion& region) {
        const auto base = static_cast<std::uint32_t>(painter.list.Vertices().size());
        const glm::mat3 normalToWorld = glm::transpose(Inverse(localToWorld));
        const Color tint = material.Tint();
        for (std::size_t i = 0; const MeshVertex& vertex : mesh.Geometry().vertices) {
            const Color light = material.lit ? lightAt(MultiplyPoint(localToWorld, vertex.position),
                                                       Normalized(normalToWorld * vertex.normal))
                                             : Color::White;
            painter.list.AddVertex({.position = inClip[i++],
                                    .uv = region.uv.Min() + vertex.uv * material.tiling * region.uv.Size(),
                                    .color = ToColor32(tint * light)});
        }
        return base;
    }

    Color lightAt(Vector3 point, Vector3 normal) const {
        const Color& ambient = painter.camera->ambientLight;
        Vector3 sum{ambient.r, ambient.g, ambient.b};
        for (const Ref<Light>& light : Light::All()) sum += light->Illuminate(point, normal);
        return {sum.r, sum.g, sum.b};
    }

    void paintFringe(const Mesh::Edge& edge, const Painted& face) {
        const auto& corners = triangle(edge.triangle).corners;
        const std::array ends{painter.list.Vertices()[face.base + corners[edge.side]],
                              painter.list.Vertices()[face.base + corners[(edge.side + 1) % 3]]};
        if (ends[0].position.w <= 0 || ends[1].position.w <= 0) return;
        const Vector2 along = Normalized(toPixels(ends[1].position) - toPixels(ends[0].position));
        const Vector2 outwards = Vector2(-along.y, along.x) * (2 * mirroring) / painter.viewportSize;

        const auto base = static_cast<std::uint32_t>(painter.list.Vertices().size());
        for (Vertex vertex : ends) {
            vertex.position.z -= Painter::DepthBias * vertex.position.w;
            painter.list.AddVertex(vertex);
            // The strip keeps the edge's depth, so it comes forward by what a slanted neighbour gains in a pixel.
            vertex.position += Vector4(outwards, -8 * Painter::DepthBias, 0) * vertex.position.w;
            vertex.color.a = 0;
            painter.list.AddVertex(vertex);
        }
        painter.list.AddTriangles({face.texture, DepthMode::Test}, false, base, std::array{0U, 1U, 2U, 2U, 1U, 3U});
    }

    Painter& painter;
    const Mesh& mesh;
    Matrix4 localToWorld;
    float mirroring = 1;
    std::vector<Vector4> inClip;
    /// For each triangle.
    std::vector<std::optional<Painted>> painted;
};

}  // namespace

void MeshRenderer::Describe(Type<MeshRenderer>& type) {
    type.Base<Drawable>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::materials)
        .Shortcut("material", &MeshRenderer::GetMaterial, &MeshRenderer::SetMaterial);
}

void MeshRenderer::SetMaterial(Ref<Material> material) {
    if (materials.empty()) materials.emplace_back();
    materials.front() = std::move(material);
}

bool MeshRenderer::IsOpaque() const {
    return std::ranges::none_of(
        materials, [](const Ref<Material>& each) { return each && (each->transparent || each->Tint().a < 1); });
}

Placement MeshRenderer::Place() const {
    return {transform().LocalToWorld(), mesh ? mesh->LocalBounds() : Bounds()};
}

void MeshRenderer::AddTo(Fingerprint& print) const {
    print.Add(mesh, mesh ? mesh->Version() : 0);
    for (const Ref<Material>& material : materials) {
        if (material) material->AddTo(print);
    }
}

void MeshRenderer::Draw(Painter& painter) {
    if (!mesh) return;
    ProjectedMesh projected(painter, *mesh, transform().LocalToWorld());
    const DepthMode depth = IsOpaque() ? DepthMode::TestAndWrite : DepthMode::Test;
    const int count = static_cast<int>(materials.size());
    for (int i = 0; i < count; ++i) {
        if (materials[i])
            projected.PaintFaces(*materials[i], i, i + 1 < count ? i : std::numeric_limits<int>::max(), depth);
    }
    projected.PaintFringes();
}

}  // namespace kvr::engine
