#pragma once

#include "app/broadcast/bundled_template_renderer.h"
#include "commands/base/command.h"

namespace kvr::app {

class BundledMOTDRenderer final : public BundledTemplateRenderer {};

/// Goes from the current dialog to the message of the day in the broadcast bundle.
class ShowBundledMOTD final : public commands::Command {
public:
    explicit ShowBundledMOTD(std::string templateName) : templateName(std::move(templateName)) {}

private:
    engine::Routine execute() override;

    std::string templateName;
};

/// Opens the message of the day, and wears a marker until the current broadcast has been seen.
class BundledMOTDButton final : public engine::Component {
public:
    static void Describe(engine::Type<BundledMOTDButton>& type);

    void OpenMOTD();

    void OnStart() override { StartRoutine(updateMarker()); }

private:
    engine::Routine updateMarker();

    std::string motdTemplateName = "MOTDPromotionPanel";
    engine::Ref<engine::SceneObject> newPip;
    /// The version that has not been seen yet.
    std::optional<std::string> updatedMOTDVersion;
};

}  // namespace kvr::app
