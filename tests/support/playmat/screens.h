#pragma once

#include <algorithm>
#include <ostream>

#include "engine/canvas/graphics/graphic.h"
#include "engine/maths/rect.h"
#include "engine/maths/vector.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace kvr::testing {

/// A screen that the match screen is looked at on: its size in pixels and its density.
struct PlaymatScreen {
    const char* name;
    engine::Vector2Int size;
    float dpi;

    /// Of a finger's touch, in pixels.
    float NineMillimetres() const { return 9 / 25.4F * dpi; }
    /// The area lies wholly on the screen.
    bool Holds(const engine::Rect& area) const {
        return area.Min().x >= 0 && area.Min().y >= 0 && area.Max().x <= static_cast<float>(size.x) &&
               area.Max().y <= static_cast<float>(size.y);
    }
};

inline void PrintTo(const PlaymatScreen& screen, std::ostream* out) {
    *out << screen.name;
}

/// A phone's size at a phone's density, and two desktop sizes.
inline const PlaymatScreen PlaymatScreens[] = {
    {"phone", {2340, 1080}, 400}, {"desktop", {1920, 1080}, 96}, {"small", {1280, 720}, 96}};

/// The screen pixels that the object's rectangle covers, or with `touched` those where its graphic takes touches.
inline engine::Rect ScreenRectOf(engine::SceneObject& object, bool touched = false) {
    const engine::RectTransform& rect = object.rectTransform();
    engine::Rect local = rect.LocalRect();
    if (const auto graphic = object.GetComponent<engine::Graphic>(); graphic && touched)
        local = graphic->raycastPadding.Shrink(local);
    const engine::Vector3 low = rect.TransformPoint({local.Min(), 0});
    const engine::Vector3 high = rect.TransformPoint({local.Max(), 0});
    return engine::Rect::FromMinMax({std::min(low.x, high.x), std::min(low.y, high.y)},
                                    {std::max(low.x, high.x), std::max(low.y, high.y)});
}

}  // namespace kvr::testing
