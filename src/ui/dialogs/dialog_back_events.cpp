/*
 * Polls the Escape key in every frame and passes it on for one dialog at a time.
 */
#include "ui/dialogs/dialog_back_events.h"

#include "engine/input/input.h"
#include "engine/types/type.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::ui {

using namespace engine;

void DialogRendererHardwareBackEvents::Describe(Type<DialogRendererHardwareBackEvents>& type) {
    type.Base<Component>().Field("onHardwareBack", &DialogRendererHardwareBackEvents::onHardwareBack);
}

void DialogRendererHardwareBackEvents::OnFrame() {
    if (!Input::KeyWentDown(KeyCode::Escape)) return;
    const Ref<DialogRenderer> top = DialogRenderer::Top();
    // Outside any dialog the parent lookup finds none, so a top dialog of any kind keeps this
    // silent.
    if (!top || top == sceneObject().GetComponentInParent<DialogRenderer>()) onHardwareBack.Raise();
}

}  // namespace kvr::ui
