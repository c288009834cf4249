#include "engine/canvas/canvas_tree.h"

#include <ranges>

#include "engine/base/prefetch.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/layout/layout_group.h"
#include "engine/canvas/mask.h"
#include "engine/scene/world.h"

namespace kvr::engine {

void CanvasTree::Follow(RectTransform& root) {
    FollowHierarchy(root);
    FollowPoses();
}

void CanvasTree::FollowHierarchy(RectTransform& root) {
    const World& world = World::Get();
    if (!nodes.empty() && revision == world.Revision()) return;
    revision = world.Revision();
    nodes.clear();
    elements.clear();
    laidOutElements.clear();
    steps.clear();
    watched.clear();
    plainTransforms.clear();
    structure = {};
    collect(root, std::nullopt, 0);
    posesRead = false;
}

void CanvasTree::FollowPoses() {
    const World& world = World::Get();
    if (posesRead && poseRevision == world.PoseRevision()) return;
    posesRead = true;
    poseRevision = world.PoseRevision();
    poses = posePrint();
}

void CanvasTree::collect(Transform& transform, std::optional<std::size_t> parentNode, int requestedLevels) {
    const std::size_t index = nodes.size();
    RectTransform* rect = transform.AsRect();
    if (rect) {
        addNode(*rect, parentNode);
    } else {
        plainTransforms.push_back(&transform);
    }
    const std::optional<std::size_t> below = rect ? std::optional(index) : parentNode;
    // The children's objects, and the lists of their components, are read in a loop of their own, before the walk
    // goes into any of them: there no read waits for another, so a long list of children new to the caches takes the
    // time of a few reads, not of all. What the walk reads below them is asked for a few children at a time.
    const std::size_t first = activeChildren.size();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        Transform& child = transform.Child(i);
        const SceneObject& object = child.sceneObject();
        if (!object.ActiveSelf()) continue;
        activeChildren.push_back(&child);
        if (object.ComponentCount() > 1) Prefetch(&object.ComponentAt(1));
    }
    const std::size_t end = activeChildren.size();
    constexpr std::size_t window = 8;
    for (std::size_t i = first; i < end; ++i) {
        if (requestedLevels == 0 && (i - first) % window == 0) {
            requestSubtrees(std::span(activeChildren).subspan(i, std::min(window, end - i)));
        }
        collect(*activeChildren[i], below, requestedLevels > 0 ? requestedLevels - 1 : RequestDepth - 1);
    }
    activeChildren.resize(first);
    if (rect) nodes[index].end = nodes.size();
    structure.Add(nodes.size());
}

void CanvasTree::requestSubtrees(std::span<Transform* const> roots) {
    // Level by level, so that within a level no read waits for another.
    requested.assign(roots.begin(), roots.end());
    for (int level = 0; !requested.empty(); ++level) {
        for (const Transform* transform : requested) Prefetch(transform, sizeof(RectTransform));
        std::erase_if(requested, [](const Transform* transform) { return !transform->sceneObject().ActiveSelf(); });
        for (const Transform* transform : requested) {
            const SceneObject& object = transform->sceneObject();
            for (int i = 1; i < object.ComponentCount(); ++i) Prefetch(&object.ComponentAt(i), sizeof(Component));
        }
        if (level + 1 == RequestDepth) return;
        requestedBelow.clear();
        for (const Transform* transform : requested) {
            for (int i = 0; i < transform->ChildCount(); ++i) requestedBelow.push_back(&transform->Child(i));
        }
        std::swap(requested, requestedBelow);
    }
}

void CanvasTree::addNode(RectTransform& rect, std::optional<std::size_t> parentNode) {
    const std::size_t index = nodes.size();
    Node node{.rect = &rect, .firstElement = elements.size()};
    const SceneObject& object = rect.sceneObject();
    bool sawMask = false;
    for (int i = 1; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (CanvasElement* element = AsCanvasElement(component)) {
            if (element->Enabled()) elements.push_back(element);
            // The first mask decides, as for the graphics' own hit test.
            if (!sawMask && typeid(*element) == typeid(Mask)) {
                sawMask = true;
                if (element->Enabled()) node.mask = static_cast<Mask*>(element);
            }
        } else if (typeid(component) == typeid(Canvas)) {
            node.canvas = static_cast<Canvas*>(&component);
        }
    }
    node.elementCount = elements.size() - node.firstElement;
    structure.Add(&rect);

    // A group reads what its children ask for, and a fitter what its own object asks for. A rectangle between the
    // two that is no node only adds elements, which is safe.
    const bool placed = parentNode && hasRole(nodes[*parentNode], LayoutRole::StepsOnChildSizes);
    const bool sizesRead = placed || hasRole(node, LayoutRole::StepsOnOwnSizes);
    bool readsOtherSizes = false;
    for (std::size_t i = node.firstElement; i < elements.size(); ++i) {
        const LayoutRole role = elements[i]->Role();
        structure.Add(elements[i]);
        if (sizesRead || role != LayoutRole::Sized) laidOutElements.push_back(i);
        if (role != LayoutRole::Sized) steps.push_back({i, index});
        readsOtherSizes = readsOtherSizes || role == LayoutRole::Steps;
    }
    if (placed || readsOtherSizes) watched.push_back({index, placed ? parentNode : std::nullopt, readsOtherSizes});
    nodes.push_back(std::move(node));
}

bool CanvasTree::hasRole(const Node& node, LayoutRole role) const {
    return std::ranges::any_of(ElementsOf(node), [&](const CanvasElement* element) { return element->Role() == role; });
}

bool CanvasTree::Node::StartsSheet() const {
    return canvas && (canvas->overrideSorting || !canvas->Enabled());
}

Fingerprint CanvasTree::posePrint() {
    // Read in a loop of its own, in which no read waits for another, and only then digested, since each step of the
    // digest waits for the one before: the rectangles of a long list new to the caches arrive side by side.
    gatheredPoses.clear();
    gatheredPoses.reserve(nodes.size() + plainTransforms.size());
    const auto gather = [&](const Transform& transform, const Rect& rect) {
        gatheredPoses.push_back({transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale(), rect});
    };
    for (const Node& node : nodes) gather(*node.rect, node.rect->LocalRect());
    for (const Transform* transform : plainTransforms) gather(*transform, {});

    Fingerprint print;
    for (std::size_t i = 0; i < gatheredPoses.size(); ++i) {
        const GatheredPose& pose = gatheredPoses[i];
        // The root's own pose is the canvas's to keep, and the plain transforms have no rectangle.
        if (i > 0) print.Add(pose.position, pose.rotation, pose.scale);
        if (i < nodes.size()) print.Add(pose.rect);
    }
    return print;
}

bool CanvasTree::isCurrent() const {
    return revision == World::Get().Revision() && !nodes.empty();
}

Fingerprint CanvasTree::Print() const {
    Fingerprint print;
    print.Add(structure, poses, isCurrent());
    if (!isCurrent()) return print;
    for (const CanvasElement* element : elements) element->AddTo(print);
    return print;
}

Fingerprint CanvasTree::LayoutPrint(const Fingerprint& fields) const {
    Fingerprint print;
    print.Add(structure, poses, fields);
    return print;
}

Fingerprint CanvasTree::FieldsThatLayoutReads() const {
    Fingerprint print;
    for (const std::size_t index : laidOutElements) elements[index]->AddLayoutTo(print);
    return print;
}

bool CanvasTree::LayOut(Fingerprint& fields) {
    // A resized rectangle calls handlers, and these may destroy elements, change the hierarchy or ask for a layout
    // themselves, so the steps come from a snapshot.
    std::vector<Ref<CanvasElement>> snapshot;
    snapshot.reserve(steps.size());
    for (const Step& step : steps) snapshot.emplace_back(elements[step.element]);
    std::vector<Vector2> sizesBefore;
    sizesBefore.reserve(watched.size());
    for (const Watch& watch : watched) sizesBefore.push_back(nodes[watch.node].rect->LocalRect().Size());
    const World& world = World::Get();
    const std::uint64_t hierarchyBefore = world.Revision();
    const std::uint64_t movesBefore = world.MovesByResizeHandlers();

    const auto call = [&](std::size_t step, void (CanvasElement::*take)(int), int axis) {
        if (const Ref<CanvasElement>& element = snapshot[step]) (*element.*take)(axis);
    };
    // Before any step has run a handler, so that the nodes are still what there is.
    for (const Step& step : steps) handChildren(*elements[step.element], step.node);
    for (int axis = 0; axis < 2; ++axis) {
        // Children before parents.
        for (std::size_t step = snapshot.size(); step-- > 0;) call(step, &CanvasElement::Measure, axis);
        // Parents before children, and on each node every element resizes before any places.
        for (std::size_t first = 0, end = 0; first < snapshot.size(); first = end) {
            end = first;
            while (end < snapshot.size() && steps[end].node == steps[first].node) ++end;
            for (std::size_t step = first; step < end; ++step) call(step, &CanvasElement::ResizeSelf, axis);
            for (std::size_t step = first; step < end; ++step) call(step, &CanvasElement::PlaceChildren, axis);
        }
    }

    // The handlers of resized rectangles may have changed what layout reads.
    if (world.Revision() != hierarchyBefore || world.MovesByResizeHandlers() != movesBefore) return false;
    const Fingerprint fieldsBefore = std::exchange(fields, FieldsThatLayoutReads());
    if (fields != fieldsBefore) return false;
    for (std::size_t i = 0; i < watched.size(); ++i) {
        if (!keptWhatWasRead(watched[i], sizesBefore[i])) return false;
    }
    return true;
}

void CanvasTree::handChildren(CanvasElement& element, std::size_t node) {
    if (element.Role() != LayoutRole::StepsOnChildSizes) return;
    auto* group = dynamic_cast<LayoutGroup*>(&element);
    if (!group) return;
    // The nodes below the group's hold what it would otherwise read from each child's object. The walk went past a
    // plain transform as though its children were the group's own, so each node is matched against the group's
    // own children, which come in the same order.
    foundChildren.clear();
    const Transform& own = *nodes[node].rect;
    int next = 0;
    for (std::size_t child = node + 1; child < nodes[node].end; child = nodes[child].end) {
        const Node& below = nodes[child];
        int at = next;
        while (at < own.ChildCount() && &own.Child(at) != below.rect) ++at;
        if (at == own.ChildCount()) continue;
        next = at + 1;
        const auto ignoresLayout = [](const CanvasElement* found) { return found->IgnoresLayout(); };
        if (std::ranges::none_of(ElementsOf(below), ignoresLayout)) foundChildren.push_back(below.rect);
    }
    group->TakeChildren(foundChildren);
}

bool CanvasTree::keptWhatWasRead(const Watch& watch, Vector2 before) const {
    const Vector2 after = nodes[watch.node].rect->LocalRect().Size();
    if (after == before) return true;
    // A fitter that reads other rectangles may have read this one before it changed.
    if (watch.readsOtherSizes || !watch.placedBy) return false;
    // The group that places it takes the sizes that it asks for along an axis that it controls, and its rectangle's
    // along any other; a later change of the rectangle there is one that the group did not see.
    for (const CanvasElement* element : ElementsOf(nodes[*watch.placedBy])) {
        if (element->Role() != LayoutRole::StepsOnChildSizes) continue;
        const auto* group = dynamic_cast<const LayoutGroup*>(element);
        for (int axis = 0; axis < 2; ++axis) {
            if (after[axis] != before[axis] && (!group || !group->ControlsChildSize(axis))) return false;
        }
    }
    return true;
}

}  // namespace kvr::engine
