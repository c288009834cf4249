#include "engine/canvas/canvas_tree.h"

#include <ranges>

#include "engine/canvas/canvas.h"
#include "engine/canvas/mask.h"
#include "engine/scene/world.h"

namespace kvr::engine {

void CanvasTree::Follow(RectTransform& root) {
    if (!nodes.empty() && revision == World::Get().Revision()) return;
    revision = World::Get().Revision();
    nodes.clear();
    elements.clear();
    laidOutElements.clear();
    poses = {};
    collect(root, std::nullopt);
}

void CanvasTree::collect(Transform& transform, std::optional<std::size_t> parentNode) {
    const std::size_t index = nodes.size();
    if (index > 0) poses.Add(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    RectTransform* rect = transform.AsRect();
    if (rect) addNode(*rect, parentNode);
    const std::optional<std::size_t> below = rect ? std::optional(index) : parentNode;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (transform.Child(i).sceneObject().ActiveSelf()) collect(transform.Child(i), below);
    }
    if (rect) nodes[index].end = nodes.size();
    poses.Add(nodes.size());
}

void CanvasTree::addNode(RectTransform& rect, std::optional<std::size_t> parentNode) {
    Node node{.rect = rect, .firstElement = elements.size()};
    const SceneObject& object = rect.sceneObject();
    bool sawMask = false;
    for (int i = 1; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (auto* element = dynamic_cast<CanvasElement*>(&component)) {
            if (element->Enabled()) elements.emplace_back(element);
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
    poses.Add(node.rect, rect.LocalRect());

    // A group reads what its children ask for, and a fitter what its own object asks for. A rectangle between the
    // two that is no node only adds elements, which is safe.
    const bool sizesRead = (parentNode && hasRole(nodes[*parentNode], LayoutRole::StepsOnChildSizes)) ||
                           hasRole(node, LayoutRole::StepsOnOwnSizes);
    for (std::size_t i = node.firstElement; i < elements.size(); ++i) {
        poses.Add(elements[i]);
        if (sizesRead || elements[i]->Role() != LayoutRole::Sized) laidOutElements.push_back(i);
    }
    nodes.push_back(std::move(node));
}

bool CanvasTree::hasRole(const Node& node, LayoutRole role) const {
    return std::ranges::any_of(ElementsOf(node),
                               [&](const Ref<CanvasElement>& element) { return element->Role() == role; });
}

bool CanvasTree::Node::StartsSheet() const {
    return canvas && (canvas->overrideSorting || !canvas->Enabled());
}

Fingerprint CanvasTree::Print() const {
    Fingerprint print = poses;
    for (const Ref<CanvasElement>& element : elements) {
        print.Add(element.Get() != nullptr);
        if (element) element->AddTo(print);
    }
    return print;
}

Fingerprint CanvasTree::LayoutPrint() const {
    Fingerprint print = poses;
    for (const std::size_t index : laidOutElements) {
        const Ref<CanvasElement>& element = elements[index];
        print.Add(element.Get() != nullptr);
        if (element) element->AddLayoutTo(print);
    }
    return print;
}

void CanvasTree::LayOut() {
    // A resized rectangle calls handlers, and these may destroy elements or ask for a layout themselves.
    const std::vector<Ref<CanvasElement>> snapshot = elements;
    const std::vector<Node> order = nodes;
    const auto callEach = [](auto&& group, void (CanvasElement::*step)(int), int axis) {
        for (const Ref<CanvasElement>& element : group) {
            if (element) (*element.*step)(axis);
        }
    };
    for (int axis = 0; axis < 2; ++axis) {
        callEach(snapshot | std::views::reverse, &CanvasElement::Measure, axis);
        for (const Node& node : order) {
            const auto own = std::span(snapshot).subspan(node.firstElement, node.elementCount);
            callEach(own, &CanvasElement::ResizeSelf, axis);
            callEach(own, &CanvasElement::PlaceChildren, axis);
        }
    }
}

}  // namespace kvr::engine
