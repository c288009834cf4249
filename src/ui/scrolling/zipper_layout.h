#pragma once

#include "engine/canvas/layout/layout_group.h"

namespace kvr::ui {

/// One row in which every other child is raised, like the teeth of a zipper. The children keep their sizes.
class ZipperLayout : public engine::LayoutGroup {
public:
    static void Describe(engine::Type<ZipperLayout>& type);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void AddTo(engine::Fingerprint& print) const override;

    float rowHeight = 100;
    /// The gap between neighbours, and that between the two rows.
    engine::Vector2 staggerSize{0};
    /// Raises the first child, and not the second.
    bool beginStaggered = false;
};

}  // namespace kvr::ui
