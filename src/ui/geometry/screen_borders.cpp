/*
 * Computes a camera's pixel area less its borders, with a version that callers compare to learn
 * whether the area may have changed. Nothing is pushed: changes are noticed when the version is
 * asked for. The component first turns its fractional borders into whole pixels of the current
 * screen, then hands over to the plain model.
 */
#include "ui/geometry/screen_borders.h"

#include "core/logging/debug.h"
#include "core/scene/component_lookup.h"
#include "engine/device/screen.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

std::uint64_t ScreenBorders::Version() {
    const Inputs now{Camera, {Left, Right, Top, Bottom}, Screen::Size(), Camera ? Camera->rect : engine::Rect()};
    // `exchange` stores the new inputs and returns the old ones, so a change marks the model dirty
    // once, at the first query after it.
    if (std::exchange(lastSeen, now) != now) markDirty();
    return VersionedModel::Version();
}

core::ScreenRect ScreenBorders::Rect() const {
    if (!Camera) return {};
    const Vector2 screen = Screen::Size();
    // The viewport is in shares of the screen: 0.5 to 1 of a 1000 pixel width, with borders of 50,
    // spans 550 to 950.
    return core::ScreenRect(engine::Rect::FromMinMax(Camera->rect.Min() * screen + Vector2(Left, Bottom),
                                                     Camera->rect.Max() * screen - Vector2(Right, Top)));
}

void BehaviourScreenBorders::Describe(Type<BehaviourScreenBorders>& type) {
    type.Base<Component>()
        .Field("LeftBorder", &BehaviourScreenBorders::LeftBorder)
        .Field("TopBorder", &BehaviourScreenBorders::TopBorder)
        .Field("RightBorder", &BehaviourScreenBorders::RightBorder)
        .Field("BottomBorder", &BehaviourScreenBorders::BottomBorder);
}

void BehaviourScreenBorders::OnStart() {
    innerScreen.Camera = core::SceneObjectUtil::GetComponentOnAncestor<engine::Camera>(this);
    if (!innerScreen.Camera) core::Debug::LogErrorFormat("{0}:{1} has no Camera.", GetType().name, Name());
}

ScreenBorders& BehaviourScreenBorders::updatedScreen() {
    const Vector2 screen = Screen::Size();
    // Rounded down to whole pixels: 0.1 of 1085 gives 108.
    innerScreen.Left = FloorToInt(LeftBorder * screen.x);
    innerScreen.Top = FloorToInt(TopBorder * screen.y);
    innerScreen.Right = FloorToInt(RightBorder * screen.x);
    innerScreen.Bottom = FloorToInt(BottomBorder * screen.y);
    return innerScreen;
}

}  // namespace kvr::ui
