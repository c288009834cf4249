#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/canvas/canvas_element.h"

namespace kvr::engine {

class Canvas;
class Mask;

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
        /// Its enabled mask, which confines its descendants.
        Ref<Mask> mask;

        /// Whether it has a canvas that is drawn apart from its parent's, or one that is disabled.
        bool StartsSheet() const;
    };

    /// Looks at the hierarchy again, if anything in the world has changed since the last time.
    void Follow(RectTransform& root);
    /// Covers all but the root's own pose.
    Fingerprint Print() const;
    /// What layout reads: the poses, and the fields of the elements whose sizes or steps it takes. An idle canvas
    /// costs this much a frame, however many graphics it has.
    Fingerprint LayoutPrint() const;
    void LayOut();

    const std::vector<Node>& Nodes() const { return nodes; }
    std::span<const Ref<CanvasElement>> ElementsOf(const Node& node) const {
        return std::span(elements).subspan(node.firstElement, node.elementCount);
    }

private:
    void collect(Transform& transform, std::optional<std::size_t> parentNode);
    void addNode(RectTransform& rect, std::optional<std::size_t> parentNode);
    bool hasRole(const Node& node, LayoutRole role) const;

    std::vector<Node> nodes;
    std::vector<Ref<CanvasElement>> elements;
    /// The elements that layout reads, by index.
    std::vector<std::size_t> laidOutElements;
    /// The poses and rectangles, and which elements there are.
    Fingerprint poses;
    std::uint64_t revision = 0;
};

}  // namespace kvr::engine
