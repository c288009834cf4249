/*
 * Drives a diagnostics overlay whose drawing is left to a subclass. OnFrame checks the toggle and,
 * while the overlay is visible, calls UpdateData at a fixed interval; that collects the figures
 * and hands them to SetFps, SetMemory and SetPing. The frame rate comes from a separate tracker
 * component, which OnCreate must have found before anything is reset or refreshed.
 */
#include "app/diagnostics/diagnostics_display.h"

#include <cmath>

#include "engine/assets/scenes.h"
#include "engine/device/application.h"
#include "engine/input/input.h"
#include "engine/time/time.h"

namespace kvr::app {

using namespace engine;

FingerCount DiagnosticsDisplay::GetFingerCount() {
    FingerCount fingers;
    for (const Touch& touch : Input::Touches()) {
        if (touch.phase == TouchPhase::Began) fingers.touchBegan = true;
        // Touches that end in this frame are still in the list, so they have to be left out of the
        // count.
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) ++fingers.down;
    }
    return fingers;
}

void DiagnosticsDisplay::Describe(Type<DiagnosticsDisplay>& type) {
    type.Base<Component>()
        .Field("UpdateFrequency", &DiagnosticsDisplay::UpdateFrequency)
        .Operation("Reset", &DiagnosticsDisplay::Reset);
}

bool DiagnosticsDisplay::ShouldToggle() {
    if (Application::IsMobile()) {
        const FingerCount fingers = GetFingerCount();
        // Asking for a touch that began in this frame keeps four resting fingers from toggling the
        // overlay in every frame.
        return fingers.touchBegan && fingers.down > 3;
    }
    return Input::KeyWentDown(KeyCode::M) && (Input::KeyHeld(KeyCode::LeftAlt) || Input::KeyHeld(KeyCode::RightAlt));
}

void DiagnosticsDisplay::SetVisible(bool value) {
    if (value == visible) return;
    // The extremes start afresh on each change, so they cover only the time since the overlay was
    // last shown.
    Reset();
    // The flag must change before the hook runs, because an override may read Visible().
    visible = value;
    visibilityChanged();
    if (visible) UpdateData();
}

void DiagnosticsDisplay::Reset() {
    fpsTracker->Reset();
    memoryTracker.Reset();
}

void DiagnosticsDisplay::UpdateData() {
    memoryTracker.UpdateMemory();
    SetFps(fpsTracker->CurrentFps(), fpsTracker->MinFps(), fpsTracker->MaxFps());
    // Integer division drops the fraction, so anything below one mebibyte is passed on as 0.
    SetMemory({.current = memoryTracker.CurrentMemoryUsage / bytesInMebibyte,
               .min = memoryTracker.MinMemoryUsage / bytesInMebibyte,
               .max = memoryTracker.MaxMemoryUsage / bytesInMebibyte,
               .free = memoryTracker.FreeMemory / bytesInMebibyte,
               .profiler = memoryTracker.ProfilerMemoryUsage / bytesInMebibyte});
    if (sessionProvider && sessionProvider->Initialized()) SetPing(sessionProvider->Session().LatencyAverage());
}

void DiagnosticsDisplay::OnCreate() {
    fpsTracker = sceneObject().GetComponentInParent<FPSTracker>();
    // A tracker among the parents is preferred; one elsewhere in the scenes is the fallback.
    if (!fpsTracker) fpsTracker = Scenes::FindComponent<FPSTracker>();
    sessionProvider = net::SessionProvider::Find();
    initialize();
}

void DiagnosticsDisplay::OnFrame() {
    if (ShouldToggle()) SetVisible(!visible);
    if (!visible) return;
    elapsed += Time::Delta();
    if (elapsed < UpdateFrequency) return;
    // Keeps the remainder so that refreshes stay on the beat: at 0.5 seconds, 0.53 leaves 0.03.
    // After a stall of 1.7 seconds one refresh runs and 0.2 remains. A frequency of zero refreshes
    // in each frame and must not reach fmod, which would give NaN.
    elapsed = UpdateFrequency > 0 ? std::fmod(elapsed, UpdateFrequency) : 0;
    UpdateData();
}

}  // namespace kvr::app
