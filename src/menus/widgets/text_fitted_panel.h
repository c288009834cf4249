#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"

namespace kvr::menus {

/// Sizes a dialog's panel to the text it shows, between a least and a greatest height, so that a short text leaves no
/// empty band and a long one scrolls in its view. Controls that show below the view only at times take room there
/// only while they show.
class TextFittedPanel final : public engine::Component {
public:
    static void Describe(engine::Type<TextFittedPanel>& type);

    /// The panel's height for a text of this height in a view with this much room about it.
    static float HeightFor(float textHeight, float room, float minHeight, float maxHeight);

    void OnCreate() override;
    void OnLateFrame() override;

    /// Stretched with the panel; it shows the text, and scrolls it when the panel cannot grow enough.
    engine::Ref<engine::RectTransform> view;
    /// Sized to its own words.
    engine::Ref<engine::RectTransform> text;
    float minHeight = 0;
    float maxHeight = 1000;
    /// Below the view while one of them shows.
    std::vector<engine::Ref<engine::SceneObject>> shownAtTimes;
    float roomForShownAtTimes = 0;

private:
    float viewBottom = 0;
};

}  // namespace kvr::menus
