/*
 * Collects triangles and merges neighbours of equal state into batches.
 */
#include "engine/drawing/gpu/draw_list.h"

namespace kvr::engine {

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void DrawList::AddTriangles(const DrawState& state, bool shaped, std::uint32_t base,
                            std::span<const std::uint32_t> corners) {
    // Only the last batch is compared, because joining an earlier one would change the order of
    // drawing: states A, B, A make three batches.
    if (batches.empty() || batches.back().state != state) {
        batches.push_back({.state = state, .firstIndex = indices.size()});
    }
    batches.back().shaped |= shaped;
    batches.back().indexCount += corners.size();
    for (const std::uint32_t corner : corners) indices.push_back(base + corner);
}

}  // namespace kvr::engine
