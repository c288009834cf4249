#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/canvas/canvas_element.h"

namespace kvr::engine {

class Canvas;
class Mask;

/// The active rectangles below a root and their enabled elements, flattened in the order of drawing. It holds them
/// by plain pointers, which stay good while the hierarchy's revision is the one that it followed: every destruction
/// counts as a change of the hierarchy, and the memory of what was destroyed lasts until the frame's end. So read
/// the nodes only after `Follow`, and in no call that may change the hierarchy on the way.
class CanvasTree {
public:
    struct Node {
        RectTransform* rect = nullptr;
        /// The node after its last descendant.
        std::size_t end = 0;
        std::size_t firstElement = 0;
        std::size_t elementCount = 0;
        Canvas* canvas = nullptr;
        /// Its enabled mask, which confines its descendants.
        Mask* mask = nullptr;

        /// Whether it has a canvas that is drawn apart from its parent's, or one that is disabled.
        bool StartsSheet() const;
    };

    /// Looks at the hierarchy again if it has changed since the last time, and at the poses if any has; a pose alone
    /// leaves the nodes as they are.
    void Follow(RectTransform& root);
    /// The hierarchy half of `Follow`. Until the poses are followed too, the prints cover the poses of before.
    void FollowHierarchy(RectTransform& root);
    void FollowPoses();
    /// Which rectangles and elements there are, and in what order.
    const Fingerprint& Structure() const { return structure; }
    /// Covers all but the root's own pose. A tree that the hierarchy has left behind answers that alone.
    Fingerprint Print() const;
    /// The fields of the elements whose sizes or steps layout takes. An idle canvas costs this much a frame, however
    /// many graphics it has.
    Fingerprint FieldsThatLayoutReads() const;
    /// What layout reads: the hierarchy, the poses, and those fields, whose digest the caller has taken.
    Fingerprint LayoutPrint(const Fingerprint& fields) const;
    /// Takes every layout step once, and answers whether another pass would find what there is now: nothing but
    /// the steps acted, and no size that a step read was changed after it read it. `fields` is the digest of the
    /// fields that layout reads as they were before; when it answers true, it is that of after.
    bool LayOut(Fingerprint& fields);

    const std::vector<Node>& Nodes() const { return nodes; }
    std::span<CanvasElement* const> ElementsOf(const Node& node) const {
        return std::span(elements).subspan(node.firstElement, node.elementCount);
    }

private:
    /// An element that takes layout steps, and its node.
    struct Step {
        std::size_t element;
        std::size_t node;
    };
    /// A node whose size, once changed by a pass, may have been read before the change: one that a group places,
    /// and one whose steps read sizes other than its own.
    struct Watch {
        std::size_t node;
        /// The parent's node, when a group there places it.
        std::optional<std::size_t> placedBy;
        bool readsOtherSizes = false;
    };

    /// `requestedLevels` counts the levels below the transform whose memory has been asked for.
    void collect(Transform& transform, std::optional<std::size_t> parentNode, int requestedLevels);
    /// How many levels of a few children's subtrees the walk asks for at once.
    static constexpr int RequestDepth = 3;
    /// Asks for what the walk reads of these active transforms and of the active ones below them, ahead of the walk,
    /// `RequestDepth` levels deep.
    void requestSubtrees(std::span<Transform* const> roots);
    void addNode(RectTransform& rect, std::optional<std::size_t> parentNode);
    bool hasRole(const Node& node, LayoutRole role) const;
    /// Gives a layout group the children that take part, from the nodes below its own.
    void handChildren(CanvasElement& element, std::size_t node);
    Fingerprint posePrint();
    /// Whether the size that a node had before a pass is one that every step read.
    bool keptWhatWasRead(const Watch& watch, Vector2 before) const;

    /// Whether the hierarchy is still the one that the nodes were taken from.
    bool isCurrent() const;

    std::vector<Node> nodes;
    std::vector<CanvasElement*> elements;
    /// The elements that layout reads, by index.
    std::vector<std::size_t> laidOutElements;
    std::vector<Step> steps;
    std::vector<Watch> watched;
    /// The transforms below the root that are no rectangles, whose poses count too.
    std::vector<Transform*> plainTransforms;
    /// The children of the group being handed them.
    std::vector<RectTransform*> foundChildren;
    /// The active children of the transforms on the way down while the tree is collected.
    std::vector<Transform*> activeChildren;
    /// A level of the transforms being asked for, and the one below it.
    std::vector<const Transform*> requested;
    std::vector<const Transform*> requestedBelow;
    struct GatheredPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        Rect rect;
    };
    /// The poses and rectangles of the nodes, then of the plain transforms, as the last digest of them read them.
    std::vector<GatheredPose> gatheredPoses;
    /// Which rectangles and elements there are, and in what order, by address: an object that comes to lie where a
    /// destroyed one lay differs from it only in what the poses and fields cover too.
    Fingerprint structure;
    /// The poses and rectangles.
    Fingerprint poses;
    std::uint64_t revision = 0;
    std::uint64_t poseRevision = 0;
    /// Whether the poses were read since the nodes were taken.
    bool posesRead = false;
};

}  // namespace kvr::engine
