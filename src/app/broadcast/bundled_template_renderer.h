#pragma once

#include <optional>
#include <string>

#include "ui/dialogs/dialog_renderer.h"

namespace kvr::app {

/// A dialog whose content is a template of the broadcast bundle, made anew each time it is shown.
class BundledTemplateRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<BundledTemplateRenderer>& type);

    /// False, and logged, when there is no template. Without a bundle the earlier one stays.
    bool Configure(const std::string& templateName);

    engine::Routine Show() override;
    void Hide() override;
    void GoBack() override;

protected:
    BundledTemplateRenderer() = default;

private:
    void dropInstance();

    /// Its own transform, unless another is set.
    engine::Ref<engine::Transform> templateContainer;
    engine::Ref<engine::SceneObject> template_;
    std::optional<std::string> cachedTemplateName;
    engine::Ref<engine::SceneObject> instance;
};

}  // namespace kvr::app
