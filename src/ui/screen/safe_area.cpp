/*
 * Keeps interface elements clear of the screen's unsafe edges. The manager compares the safe area
 * and resolution with the last ones in each frame and reports a change through um, upon which each
 * transform computes its offsets anew.
 */
#include "ui/screen/safe_area.h"

#include "core/services/finder.h"
#include "engine/device/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

Rect SafeAreaManager::SafeArea() const {
    return Screen::SafeArea();
}

Rect SafeAreaManager::ScreenSize() const {
    return Rect::FromMinMax(Vector2(0), Screen::Size());
}

void SafeAreaManager::OnCreate() {
    // Makes the starting state the known one, so the first frame reports only a real change.
    remember();
}

void SafeAreaManager::OnStart() {
    core::Finder::FindOrThrow(um);
}

void SafeAreaManager::OnFrame() {
    if (SafeArea() == lastSafeArea && ScreenSize().Size() == lastResolution) return;
    remember();
    um->Add(*this);
}

void SafeAreaManager::remember() {
    lastResolution = ScreenSize().Size();
    lastSafeArea = SafeArea();
}

void SafeAreaTransform::Describe(Type<SafeAreaTransform>& type) {
    type.Base<data::DirtyBehaviour>().Field("percentages", &SafeAreaTransform::percentages);
}

void SafeAreaTransform::DirtyUpdate() {
    if (!sam || !findScaler()) return;
    const Rect safe = sam->SafeArea();
    const Rect screen = sam->ScreenSize();
    // Leaves the offsets alone, as an empty screen gives no usable scale.
    if (screen.IsEmpty()) return;
    const float unitsPerPixel = 1 / canvasScaler->ScaleFor(screen.Size());
    // At a scale of 2, a safe area that starts 100 pixels up gives 100 * 1 * 0.5 = 50 units for a
    // factor of 1. A factor of 0 ignores that edge.
    rectTransform().SetOffsetMin(safe.Min() * percentages.Min() * unitsPerPixel);
    rectTransform().SetOffsetMax((safe.Max() - screen.Max()) * percentages.Size() * unitsPerPixel);
}

void SafeAreaTransform::OnEnable() {
    core::Finder::TryFind(sam);
    core::Finder::TryFind(um);
    if (!sam || !um) return;
    um->UpdateMeWhenThisIsDirty(*this, sam);
    // The subscription only tells of later changes, so the present area is asked for here.
    um->MarkDirty(*this);
}

void SafeAreaTransform::OnDisable() {
    if (um) um->DontUpdateMeWhenThisIsDirty(*this, sam);
    // Forces a new search when enabled again, since the object may have another canvas by then.
    rootCanvas = nullptr;
}

bool SafeAreaTransform::findScaler() {
    if (!rootCanvas) {
        const Ref<Canvas> canvas = Canvas::Of(transform());
        if (!canvas) return false;
        rootCanvas = canvas->RootCanvas();
        canvasScaler = rootCanvas->GetComponent<CanvasScaler>();
    }
    return static_cast<bool>(canvasScaler);
}

}  // namespace kvr::ui
