#pragma once

#include <string>

#include "ui/prompts/prompt.h"

namespace kvr::companion {

/// The flavours by which the platform product's prompts find their templates.
namespace PlaydenPromptFlavors {

inline constexpr const char* Companions = "Companions";
inline constexpr const char* HUD = "HUD";
inline constexpr const char* InspectPile = "InspectPile";
inline constexpr const char* PlayerSelect = "PlayerSelect";
inline constexpr const char* Setup = "Setup";
inline constexpr const char* Difficulty = "Difficulty";
inline constexpr const char* Randomize = "Randomize";
inline constexpr const char* FirstPlayer = "FirstPlayer";
inline constexpr const char* About = "About";
inline constexpr const char* Upsell = "Upsell";
inline constexpr const char* ResumeGame = "ResumeGame";
inline constexpr const char* Nectra = "Nectra";
inline constexpr const char* ChooseLeader = "ChooseLeader";
inline constexpr const char* ChooseRivals = "ChooseRivals";
inline constexpr const char* OrdaneSetup = "OrdaneSetup";
inline constexpr const char* TessMarks = "Tessmarks";

inline std::string PlayerCountFlavor(int count) {
    return std::to_string(count) + "Player";
}

inline std::string PlayerIndexFlavor(int index) {
    return "Player" + std::to_string(index);
}

}  // namespace PlaydenPromptFlavors

/// A prompt with flavours of its own and of its caller's, which makes the next prompt wait until it is resolved.
class CompanionPrompt : public ui::SimpleFlavoredPrompt, public ui::IDismissablePrompt {
public:
    void Dismiss() override { SetResolved(true); }

protected:
    CompanionPrompt(const ui::Flavors& own, const ui::Flavors& extra) {
        AddFlavors(own);
        AddFlavors(extra);
    }
};

/// One that the next prompt of its prompter replaces.
class YieldingPrompt : public CompanionPrompt, public ui::IYieldablePrompt {
public:
    bool YieldsTo(const ui::IPrompt&) const override { return true; }
    bool DismissOnYield() const override { return true; }

protected:
    using CompanionPrompt::CompanionPrompt;
};

/// Marks the full-screen prompts of the companion.
class INectraSetupPrompt : public ui::IBlockWorldSpacePrompt {};

}  // namespace kvr::companion
