#pragma once

#include "companion/shell/companion_prompt.h"
#include "engine/scene/transform.h"
#include "ui/prompts/prompt_behaviour.h"

namespace kvr::companion {

/// The offer of the online platform, whose content is a template from the broadcast bundle.
class NectraPlaydenUpsellPrompt : public CompanionPrompt, public ui::IBlockWorldSpacePrompt {
public:
    explicit NectraPlaydenUpsellPrompt(engine::Ref<engine::SceneObject> content, const ui::Flavors& extra = {})
        : CompanionPrompt({PlaydenPromptFlavors::Nectra, PlaydenPromptFlavors::Upsell}, extra),
          Template(std::move(content)) {}

    const engine::Ref<engine::SceneObject> Template;
};

class NectraPlaydenUpsellPromptBehavior : public ui::PromptBehaviourOf<NectraPlaydenUpsellPrompt> {
public:
    static void Describe(engine::Type<NectraPlaydenUpsellPromptBehavior>& type);

    void Event_Dismiss() { Prompt().Dismiss(); }

    void OnStart() override;

private:
    engine::Ref<engine::Transform> contentContainer;
};

/// Inside the offer's panel: reports that it was shown, and that its more-info control was pressed.
class NectraUpsellPanelAnalytics : public engine::Component {
public:
    static void Describe(engine::Type<NectraUpsellPanelAnalytics>& type);

    void Event_MoreInfo();

    void OnCreate() override;
};

}  // namespace kvr::companion
