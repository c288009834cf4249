#pragma once

#include "companion/shell/companion_prompt.h"

namespace kvr::companion {

/// The playmat's controls. It gives way to the landing only, and leaves the piles open to the pointer.
class NectraPlaymatHUD : public YieldingPrompt {
public:
    explicit NectraPlaymatHUD(const ui::Flavors& extra = {});

    bool YieldsTo(const ui::IPrompt& other) const override;
};

}  // namespace kvr::companion
