#pragma once

#include <vector>

#include "core/geometry/transform_values.h"
#include "data/composition/data_composition.h"
#include "engine/base/ordered_map.h"
#include "engine/maths/bounds.h"
#include "engine/scene/component.h"

namespace kvr::ui {

/// Whether, and where in the world, a data object is to be drawn.
class VisibilityConfiguration : public data::DataComponent {
public:
    data::DataComponentPtr Clone() const override { return std::make_shared<VisibilityConfiguration>(*this); }

    bool Show = false;
    core::GlobalTransform Transform;
};

using VisibilityMap = engine::OrderedMap<data::DataCompositionPtr, std::shared_ptr<VisibilityConfiguration>>;

class IRenderRequester {
public:
    virtual ~IRenderRequester() = default;

    virtual void UpdateCards(VisibilityMap& cards) = 0;
    /// Higher layers are asked later, and so have the last word.
    virtual int Layer() const = 0;
};

/// Draws many data objects at once.
class IRenderProvider {
public:
    virtual ~IRenderProvider() = default;

    virtual engine::Bounds GetBoundsForData(const data::DataCompositionPtr& data,
                                            const VisibilityConfiguration& configuration) = 0;
    virtual void ApplyDataToRenderers(const VisibilityMap& cards) = 0;
};

class IConfigurationFactory {
public:
    virtual ~IConfigurationFactory() = default;

    /// Before each collection.
    virtual void PrimeConfigurations() = 0;
    /// One that no other data object has in this collection.
    virtual std::shared_ptr<VisibilityConfiguration> GetConfiguration() = 0;
};

/// Late in each frame, collects what its requesters want drawn and hands that to the provider. The provider and the
/// factory are components on its object. One to a scene.
class RendererManager : public engine::Component {
public:
    /// The scene's manager; throws when it has none.
    [[deprecated("Use Finder")]] static engine::Ref<RendererManager> Get();

    /// Both throw `ArgumentNullException` for an absent requester.
    void Register(const engine::Ref<IRenderRequester>& requester);
    void Unregister(const engine::Ref<IRenderRequester>& requester);

    /// Asks the layers up to `highestLayer`. The answer holds until the next collection; throws from inside one.
    const VisibilityMap& GetCards(int highestLayer);

    void OnCreate() override;
    /// After every other late handler, so that the collection sees what they placed.
    void OnLateFrame() override;
    static constexpr bool LateFrameLast = true;

    engine::Ref<IRenderProvider> TemplateProvider;
    engine::Ref<IConfigurationFactory> ConfigFactory;
    bool Initialized = false;

private:
    struct Registration {
        engine::Ref<IRenderRequester> requester;
        int layer;
    };

    VisibilityMap dataToConfig;
    /// The requesters by layer, and within one in the order of their arrival.
    std::vector<Registration> requesterMap;
    /// Those of the running collection, since requesters may come and go during it.
    std::vector<Registration> asked;
    bool gettingCards = false;
};

}  // namespace kvr::ui
