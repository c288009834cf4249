/*
 * Holds the values that one kind of component should show on a platform, with one struct for each
 * kind. The structs share a virtual call that takes a whole scene object, so a caller can apply
 * any of them through the base without knowing the kind. Comparison takes the component itself,
 * whose class differs from struct to struct, and so it isn't part of the base. No struct records
 * which platform it is for; whoever holds it must keep that pairing.
 */
#pragma once

#include <optional>

#include "engine/canvas/graphics/label.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/canvas/layout/grid_layout_group.h"
#include "engine/canvas/layout/layout_element.h"
#include "engine/canvas/layout/linear_layout_group.h"
#include "engine/scene/rect_transform.h"

namespace kvr::ui {

/// Values for one kind of component. Each `Approximately` says whether a component shows them already.
struct PlatformDependentAdjustment {
    // Virtual, so that an adjustment owned through a pointer to this base is destroyed as the
    // struct it really is.
    virtual ~PlatformDependentAdjustment() = default;

    /// An object that lacks the component stays as it is.
    virtual void ApplyAdjustment(engine::SceneObject& target) const = 0;
};

struct PlatformDependentGridLayoutAdjustment : PlatformDependentAdjustment {
    static void Describe(engine::Type<PlatformDependentGridLayoutAdjustment>& type);
    void ApplyAdjustment(engine::SceneObject& target) const override;
    bool Approximately(const engine::GridLayoutGroup& grid) const;

    engine::Vector2 cellSize{100};
    engine::Vector2 spacing{0};
    engine::RectOffset padding;
};

struct PlatformDependentLayoutAdjustment : PlatformDependentAdjustment {
    static void Describe(engine::Type<PlatformDependentLayoutAdjustment>& type);
    void ApplyAdjustment(engine::SceneObject& target) const override;
    bool Approximately(const engine::LinearLayoutGroup& group) const;

    float spacing = 0;
    engine::RectOffset padding;
};

struct PlatformDependentLayoutElementAdjustment : PlatformDependentAdjustment {
    static void Describe(engine::Type<PlatformDependentLayoutElementAdjustment>& type);
    void ApplyAdjustment(engine::SceneObject& target) const override;
    bool Approximately(const engine::LayoutElement& element) const;

    bool ignoreLayout = false;
    // This and the five sizes below start at -1 rather than 0, so a size that nobody has filled in
    // stays distinct from a real size of 0.
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

struct PlatformDependentRectTransformAdjustment : PlatformDependentAdjustment {
    static void Describe(engine::Type<PlatformDependentRectTransformAdjustment>& type);
    void ApplyAdjustment(engine::SceneObject& target) const override;
    bool Approximately(const engine::RectTransform& rect) const;

    /// The anchored position.
    engine::Vector2 position{0};
    engine::Vector2 sizeDelta{0};
    // Both anchors start at 0, unlike those of `PlatformDependentRectTransformTemplate`, which
    // start at 0 and 1.
    engine::Vector2 anchorMin{0};
    engine::Vector2 anchorMax{0};
    engine::Vector2 pivot{0};
    // Starts at 1 because a scale of 0 would shrink the object to nothing.
    engine::Vector3 localScale{1};
};

struct PlatformDependentTextAdjustment : PlatformDependentAdjustment {
    static void Describe(engine::Type<PlatformDependentTextAdjustment>& type);
    void ApplyAdjustment(engine::SceneObject& target) const override;
    bool Approximately(const engine::Label& label) const;

    // Sizes are whole numbers here but not in `PlatformDependentRichTextAdjustment`, so a value
    // carried over from there loses its fraction: 14.5 becomes 14.
    int fontSize = 0;
    bool bestFit = false;
    int minSize = 0;
    int maxSize = 0;
    /// When absent, the label keeps its own.
    std::optional<engine::TextAnchor> alignment;
};

struct PlatformDependentRichTextAdjustment : PlatformDependentAdjustment {
    static void Describe(engine::Type<PlatformDependentRichTextAdjustment>& type);
    void ApplyAdjustment(engine::SceneObject& target) const override;
    bool Approximately(const engine::RichLabel& label) const;

    float fontSize = 0;
    bool autoSize = false;
    float minSize = 0;
    float maxSize = 0;
    // The margin.
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Has no `Approximately`, so this struct can't tell whether a transform shows its values already.
struct PlatformDependentTransformAdjustment : PlatformDependentAdjustment {
    static void Describe(engine::Type<PlatformDependentTransformAdjustment>& type);
    void ApplyAdjustment(engine::SceneObject& target) const override;

    engine::Vector3 position{0};
    engine::Vector3 scale{1};
};

}  // namespace kvr::ui
