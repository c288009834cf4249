#include "ui/dialogs/click_shield.h"

#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void ClickShield::Describe(Type<ClickShield>& type) {
    type.Base<Component>().Field("shield", &ClickShield::shield);
}

void ClickShield::EnableClicks() {
    // The group may go first when a scene ends during a transition.
    if (shield) shield->blocksRaycasts = false;
}

}  // namespace kvr::ui
