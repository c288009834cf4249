#pragma once

#include <string>

#include "app/audio/audio_util.h"
#include "engine/controls/selectable.h"
#include "engine/events/event_handlers.h"

namespace kvr::app {

/// Gives the control on its object a sound for each thing that a pointer or a controller does to it.
class UIPointerSounds final : public engine::Component,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::ISelectHandler,
                              public engine::ISubmitHandler,
                              public engine::ICancelHandler {
public:
    static void Describe(engine::Type<UIPointerSounds>& type);

    void OnCreate() override;
    void OnDisable() override { stopWithin(); }
    void OnPointerEnter(engine::PointerEventData& event) override;
    void OnPointerExit(engine::PointerEventData& /*event*/) override { stopWithin(); }
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnSelect(engine::BaseEventData& event) override;
    void OnSubmit(engine::BaseEventData& /*event*/) override { playIfInteractable(submitSound); }
    void OnCancel(engine::BaseEventData& /*event*/) override { playIfInteractable(cancelSound); }

    std::string withinSound;
    std::string exitSound;
    std::string downSound;
    std::string upSound;
    /// When empty, `withinSound` or else "mouseOver".
    std::string selectSound;
    /// When empty, `downSound` or else "button1".
    std::string submitSound;
    std::string cancelSound;
    bool leftClickOnly = true;

private:
    void playIfInteractable(const std::string& sound) const;
    bool heeds(const engine::PointerEventData& event) const;
    void stopWithin();

    engine::Ref<engine::Selectable> selectable;
    PlayingSound withinLoop;
    bool isWithin = false;
};

}  // namespace kvr::app
