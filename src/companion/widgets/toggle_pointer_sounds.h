#pragma once

#include <string>

#include "app/audio/audio_util.h"
#include "engine/controls/toggle.h"

namespace kvr::companion {

/// A sound, and the states of a toggle in which it plays. An empty key plays nothing.
struct TogglePointerKey {
    static void Describe(engine::Type<TogglePointerKey>& type);

    std::string Key;
    bool playWhileOn = true;
    bool playWhileOff = true;
};

/// Gives the toggle on its object a sound for each thing that a pointer does to it, while it is interactable.
class TogglePointerSounds final : public engine::Component,
                                  public engine::IPointerEnterHandler,
                                  public engine::IPointerExitHandler,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerUpHandler,
                                  public engine::IPointerClickHandler {
public:
    static void Describe(engine::Type<TogglePointerSounds>& type);

    void OnCreate() override;
    void OnDisable() override { leave(); }
    void OnPointerEnter(engine::PointerEventData& event) override;
    void OnPointerExit(engine::PointerEventData&) override { leave(); }
    void OnPointerDown(engine::PointerEventData&) override { play(downSound); }
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData&) override { play(clickSound); }

    /// If it loops, it lasts until the pointer leaves.
    TogglePointerKey withinSound;
    TogglePointerKey exitSound;
    TogglePointerKey downSound;
    TogglePointerKey upSound;
    TogglePointerKey clickSound;

private:
    app::PlayingSound play(const TogglePointerKey& sound) const;
    void leave();

    engine::Ref<engine::Toggle> toggle;
    app::PlayingSound withinLoop;
    bool isWithin = false;
};

}  // namespace kvr::companion
