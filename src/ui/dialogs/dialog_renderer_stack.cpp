/*
 * Keeps a list of the dialogs on show and derives the local depth of a new one from the length of
 * that list. ShowOnStack lets the dialog's own show finish before the dialog joins the list, while
 * HideOnStack takes it off and resets its depth before it waits for the hide. Both drop destroyed
 * dialogs on the way.
 */
#include "ui/dialogs/dialog_renderer_stack.h"

#include <algorithm>

#include "engine/scene/transform.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

namespace {

void setDepth(DialogRenderer& dialog, float z) {
    dialog.transform().SetLocalPosition(Vector3(Vector2(dialog.transform().LocalPosition()), z));
}

}  // namespace

void DialogRendererStack::Describe(Type<DialogRendererStack>& type) {
    type.Base<Component>().Field("stackZBuffer", &DialogRendererStack::stackZBuffer);
}

Routine DialogRendererStack::ShowOnStack(Ref<DialogRenderer> dialog) {
    ClearEmpties();
    if (!dialog) co_return;
    co_yield dialog->Show();
    // A hide that came meanwhile has ended the show.
    if (!dialog || !dialog->Visible()) co_return;
    dialogs.push_back(dialog);
    // The size already counts this dialog, so at -500 a first one lies at -500 and a second at
    // -1000.
    setDepth(*dialog, stackZBuffer * static_cast<float>(dialogs.size()));
}

Routine DialogRendererStack::HideOnStack(Ref<DialogRenderer> dialog) {
    if (const auto entry = std::ranges::find(dialogs, dialog); entry != dialogs.end()) dialogs.erase(entry);
    ClearEmpties();
    setDepth(*dialog, 0);
    co_yield dialog->HideAndWait();
}

void DialogRendererStack::ClearEmpties() {
    std::erase_if(dialogs, [](const auto& dialog) { return !dialog; });
}

}  // namespace kvr::ui
