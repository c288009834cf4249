#pragma once

#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace kvr::ui {

/// Raises its event on the back key, when the dialog that it lies in is the top one or no dialog is.
class DialogRendererHardwareBackEvents : public engine::Component {
public:
    static void Describe(engine::Type<DialogRendererHardwareBackEvents>& type);

    void OnFrame() override;

    engine::Event<> onHardwareBack;
};

}  // namespace kvr::ui
