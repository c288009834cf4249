#pragma once

#include <vector>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/canvas/layout/linear_layout_group.h"
#include "engine/controls/toggle.h"

namespace kvr::ui {

/// One row of the hierarchy viewer: an object's name, and a toggle that follows and sets its active flag.
class HierarchyItemRenderer : public engine::Component {
public:
    static constexpr float ACTIVE_ALPHA = 1;
    static constexpr float INACTIVE_ALPHA = 0.5F;

    static void Describe(engine::Type<HierarchyItemRenderer>& type);

    void SetLinkedSceneObject(engine::SceneObject& object);
    void SetIndent(int indent) { layoutGroup->padding.left = static_cast<float>(indent); }
    void ToggleChanged(bool active);

    void OnFrame() override;

    engine::Ref<engine::TextGraphic> nameLabel;
    /// Wired to `ToggleChanged`.
    engine::Ref<engine::Toggle> activeToggle;
    engine::Ref<engine::HorizontalLayoutGroup> layoutGroup;
    engine::Ref<engine::CanvasGroup> canvasGroup;

private:
    engine::Ref<engine::SceneObject> linkedSceneObject;
};

/// A developer's list of the objects below all active roots, but for itself and the event system.
class HierarchyInfoRenderer : public engine::Component {
public:
    static constexpr int INDENT_SIZE = 20;

    static void Describe(engine::Type<HierarchyInfoRenderer>& type);

    void Refresh();
    void OnEnable() override { Refresh(); }

    engine::Ref<HierarchyItemRenderer> itemTemplate;
    engine::Ref<engine::Transform> itemListParent;

private:
    struct SceneObjectHierarchyData {
        engine::Ref<engine::SceneObject> SceneObject;
        int Depth = 0;
    };

    std::vector<SceneObjectHierarchyData> allObjects() const;
    void collect(engine::SceneObject& object, int depth, std::vector<SceneObjectHierarchyData>& entries) const;
    void show(HierarchyItemRenderer& row, const SceneObjectHierarchyData& entry) const;

    std::vector<engine::Ref<HierarchyItemRenderer>> itemRenderers;
};

}  // namespace kvr::ui
