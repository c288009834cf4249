#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/maths/color.h"
#include "engine/maths/vector.h"

namespace kvr::engine {

/// The one vertex format. Rounded corners, borders, shadows and masks are worked out for each pixel from the
/// distances held here, so that all of them, with text and pictures, fit into a single batch.
struct Vertex {
    /// In clip space.
    Vector4 position;
    Vector2 uv;
    Color32 color;
    Color32 borderColor;
    /// The offset from the centre of the shape (xy) and from the centre of the mask (zw).
    Vector4 offsets{0};
    /// Half the size of the shape (xy) and of the mask (zw).
    Vector4 extents{Unbounded};
    /// The shape's corner radius, the width of its soft edge, the width of its border, and the mask's corner radius.
    Vector4 style{0};

    static constexpr float Unbounded = 1e6F;
};

enum class DepthMode { Ignore, Test, TestAndWrite };

/// What must be equal for triangles to be drawn in one call.
struct DrawState {
    unsigned texture = 0;
    DepthMode depth = DepthMode::Ignore;

    bool operator==(const DrawState&) const = default;
};

/// The triangles of one view in the order of drawing, grouped into as few batches as that order allows.
/// It keeps its memory from frame to frame.
class DrawList {
public:
    struct Batch {
        DrawState state;
        /// Whether any triangle needs the shape and mask arithmetic.
        bool shaped = false;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };

    void Clear();
    /// Answers the index of the new vertex.
    std::uint32_t AddVertex(const Vertex& vertex) {
        vertices.push_back(vertex);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    /// Three indices to a triangle, each counted from the vertex `base`.
    void AddTriangles(const DrawState& state, bool shaped, std::uint32_t base, std::span<const std::uint32_t> corners);

    std::span<const Vertex> Vertices() const { return vertices; }
    std::span<const std::uint32_t> Indices() const { return indices; }
    std::span<const Batch> Batches() const { return batches; }

private:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
};

}  // namespace kvr::engine
