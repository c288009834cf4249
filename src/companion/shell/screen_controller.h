#pragma once

#include <string>
#include <vector>

#include "ui/prompts/generic_prompter.h"

namespace kvr::companion {

class CompanionsSection;

/// Shows a prompt in a scope, or in none, without waiting for it.
void ShowPrompt(ui::PromptPtr prompt, engine::Ref<ui::ModalScope> scope = {});

/// A companion's screen: its modal layers, the platform's prompts, and the sound switch.
/// It stands beside its `CompanionsSection`, whose scene name is an extra flavour of the prompts that it shows.
class ScreenController : public engine::Component {
public:
    static void Describe(engine::Type<ScreenController>& type);

    CompanionsSection& Section() const;

    void OpenSettings();
    void OpenAbout();
    void Confirm(std::string titleKey, std::string bodyKey, std::string confirmKey);
    void ConfirmOrCancel(std::string titleKey, std::string bodyKey, std::string confirmKey, std::string cancelKey);
    void GotoToPlayDen();
    void GameReady() { onGameReady.Raise(); }
    /// False while a prompt that blocks the 3D scene is current in any of the prompters.
    bool IsWorldSpaceInteractable() const;

    void OnStart() override;
    void OnFrame() override;

    engine::Ref<ui::ModalScope> menusScope;
    engine::Ref<ui::ModalScope> settingsScope;
    engine::Ref<ui::ModalScope> popupScope;
    engine::Ref<ui::ModalScope> curtainScope;
    std::vector<engine::Ref<ui::ScopedPrompter>> prompters;
    engine::Event<> onGameReady;

private:
    ui::Flavors sceneFlavor() const;
    void applyAudio(bool audible);

    bool cachedAudio = true;
};

}  // namespace kvr::companion
