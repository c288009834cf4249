#pragma once

#include <span>
#include <vector>

#include "engine/canvas/canvas_element.h"

namespace kvr::engine {

class Canvas;

/// The active rectangles below a root and their enabled elements, flattened in the order of drawing.
class CanvasTree {
public:
    struct Node {
        Ref<RectTransform> rect;
        /// The node after its last descendant.
        std::size_t end = 0;
        std::size_t firstElement = 0;
        std::size_t elementCount = 0;
        Ref<Canvas> canvas;

        /// Whether it has a canvas that is drawn apart from its parent's, or one that is disabled.
        bool StartsSheet() const;
    };

    /// Looks at the hierarchy again, if anything in the world has changed since the last time.
    void Follow(RectTransform& root);
    /// Covers all but the root's own pose.
    Fingerprint Print() const;
    void LayOut();

    const std::vector<Node>& Nodes() const { return nodes; }
    std::span<const Ref<CanvasElement>> ElementsOf(const Node& node) const {
        return std::span(elements).subspan(node.firstElement, node.elementCount);
    }

private:
    void collect(Transform& transform);
    void addNode(RectTransform& rect);

    std::vector<Node> nodes;
    std::vector<Ref<CanvasElement>> elements;
    Fingerprint poses;
    std::uint64_t revision = 0;
};

}  // namespace kvr::engine
