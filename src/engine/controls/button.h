#pragma once

#include "engine/controls/selectable.h"

namespace kvr::engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    static void Describe(Type<Button>& type);

    /// Raises `onClick` if the button is usable.
    void Press();

    void OnPointerClick(PointerEventData& event) override;
    void OnSubmit(BaseEventData&) override { Press(); }

    Event<> onClick;
};

}  // namespace kvr::engine
