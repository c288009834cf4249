#pragma once

#include <string>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace kvr::app {

enum class LoadingBundleStatus { Uninitalized, Loading, Loaded, FailedToLoad };

/// Fills a panel with one template of the broadcast bundle, once that has come.
class BundledTemplateLoader final : public engine::Component {
public:
    static void Describe(engine::Type<BundledTemplateLoader>& type);

    LoadingBundleStatus LoadingStatus() const { return loadingStatus; }
    const engine::Ref<engine::SceneObject>& Instance() const { return instance; }

    void OnStart() override;

    std::string bundleTemplateName = "MoreGamesPanel";
    /// Where the copy goes; this object when absent.
    engine::Ref<engine::Transform> templateContainer;

private:
    engine::Routine load();

    LoadingBundleStatus loadingStatus = LoadingBundleStatus::Uninitalized;
    engine::Ref<engine::SceneObject> instance;
};

/// Marks the root of a message of the day's panel.
class MOTDPanel final : public engine::Component {};

}  // namespace kvr::app
