#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/content_bundle.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// Fetches the broadcast bundle at every launch: panels and texts that change without a new release of the app.
/// Nothing that goes wrong is shown to the player, and every way ends in `Initialized`.
class BroadcastContentProvider final : public engine::Component {
public:
    /// The download has finished, failed or been skipped.
    bool Initialized() const { return initialized; }
    /// The content hash that the server's manifest names, also when the bundle itself did not come.
    const std::optional<std::string>& Version() const { return version; }
    /// Null without a bundle. What is loaded from it is destroyed with the provider.
    const std::shared_ptr<engine::ContentBundle>& BroadcastedAssets() const { return broadcastedAssets; }

    /// The template of that name in lower case, as the content server names them; absent without a bundle or such a
    /// template.
    engine::Ref<engine::SceneObject> LoadTemplate(const std::string& name) const;
    /// The text asset of exactly that name; absent without a bundle or such a text.
    engine::Ref<engine::TextAsset> LoadText(const std::string& name) const;

    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Object> loadExactly(const std::string& name, const engine::TypeInfo& reference) const;
    engine::Routine download();
    engine::Routine fetchBundle(std::string address, std::string hash);

    bool initialized = false;
    std::optional<std::string> version;
    std::shared_ptr<engine::ContentBundle> broadcastedAssets;
};

}  // namespace kvr::app
