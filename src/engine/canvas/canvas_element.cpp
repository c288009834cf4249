#include "engine/canvas/canvas_element.h"

#include <array>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/global.h"

namespace kvr::engine {
namespace {

/// Keeps the value of highest priority, and of those the largest.
struct Bid {
    void Raise(float offered, int offeredPriority) {
        if (offered < 0 || offeredPriority < priority) return;
        value = offeredPriority > priority ? offered : std::max(value, offered);
        priority = offeredPriority;
    }

    float value = 0;
    int priority = std::numeric_limits<int>::min();
};

/// Whether each class of component that has been asked about is a canvas element. The tree and layout ask for every
/// component of every rectangle, several times a pass, so the classes seen lately answer from a small table that
/// takes no hashing; the map answers for a class that has lost its place there.
struct ElementClasses {
    struct Recent {
        const std::type_info* type = nullptr;
        bool isElement = false;
    };

    bool isElement(Component& component) {
        const std::type_info* type = &typeid(component);
        Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) / alignof(std::type_info)) % recent.size()];
        if (slot.type == type) return slot.isElement;
        auto found = known.find(type);
        if (found == known.end())
            found = known.emplace(type, dynamic_cast<CanvasElement*>(&component) != nullptr).first;
        slot = {type, found->second};
        return found->second;
    }

    std::array<Recent, 256> recent;
    std::unordered_map<const std::type_info*, bool> known;
};

}  // namespace

CanvasElement* AsCanvasElement(Component& component) {
    return Global<ElementClasses>::Get().isElement(component) ? static_cast<CanvasElement*>(&component) : nullptr;
}

const CanvasElement* AsCanvasElement(const Component& component) {
    return AsCanvasElement(const_cast<Component&>(component));
}

Vector2 AlignmentOf(TextAnchor anchor) {
    const int index = Clamp(static_cast<int>(anchor), 0, 8);
    return Vector2(index % 3, index / 3) / 2.0F;
}

void CanvasElement::Describe(Type<CanvasElement>& type) {
    type.Base<Component>();
}

LayoutSizes LayoutSizesOf(const RectTransform& rect, int axis) {
    Bid min, preferred, flexible;
    const SceneObject& object = rect.sceneObject();
    for (int i = 1; i < object.ComponentCount(); ++i) {
        const CanvasElement* element = AsCanvasElement(object.ComponentAt(i));
        if (!element || !element->Enabled()) continue;
        const LayoutSizes sizes = element->Sizes(axis);
        min.Raise(sizes.min, element->LayoutPriority());
        preferred.Raise(sizes.preferred, element->LayoutPriority());
        flexible.Raise(sizes.flexible, element->LayoutPriority());
    }
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

}  // namespace kvr::engine
