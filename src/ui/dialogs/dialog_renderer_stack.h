#pragma once

#include <vector>

#include "ui/dialogs/dialog_renderer.h"

namespace kvr::ui {

/// Sets each dialog that is shown through it one step nearer to the camera than the last. At most one to a scene.
class DialogRendererStack : public engine::Component {
public:
    static void Describe(engine::Type<DialogRendererStack>& type);

    engine::Routine ShowOnStack(engine::Ref<DialogRenderer> dialog);
    /// The others stay at their depths.
    engine::Routine HideOnStack(engine::Ref<DialogRenderer> dialog);
    /// Forgets the destroyed dialogs.
    void ClearEmpties();

    float stackZBuffer = -500;

private:
    std::vector<engine::Ref<DialogRenderer>> dialogs;
};

}  // namespace kvr::ui
