/*
 * Gives the playmat controls their two flavours, and narrows the base class's yielding to every
 * prompt down to the landing.
 */
#include "companion/setup/playmat_hud_prompt.h"

#include "companion/setup/landing.h"

namespace kvr::companion {

NectraPlaymatHUD::NectraPlaymatHUD(const ui::Flavors& extra)
    : YieldingPrompt({PlaydenPromptFlavors::Nectra, ui::PromptFlavors::Playmat}, extra) {}

bool NectraPlaymatHUD::YieldsTo(const ui::IPrompt& other) const {
    return dynamic_cast<const NectraLanding*>(&other) != nullptr;
}

}  // namespace kvr::companion
