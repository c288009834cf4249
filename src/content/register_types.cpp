/*
 * Hands the content types to the engine's type registry, in groups by area.
 */
#include "content/register_types.h"

#include "content/alerts/alert_queue.h"
#include "content/archetypes/archetype_component.h"
#include "content/bundles/asset_manager.h"
#include "content/lists/provider_instantiator.h"
#include "content/localization/label_localizers.h"
#include "content/localization/locale_repository.h"
#include "content/templates/instantiators.h"
#include "content/templates/template_flavors.h"
#include "engine/types/type_registry.h"

namespace kvr::content {

void RegisterTypes() {
    using engine::Types::Register;
    Register<RichTextLocalizer, PreLocalizationRichTextLocalizer, RichTextDropdownLocalizer, SqliteLocaleRepository>();
    Register<Loader, LoaderStrategy, AssetLoader, ResourcesLoadSource, BuildSettingsSceneLoadSource>();
    // `TambleBreskFarm` declares no `Describe` of its own, so the name resolves to the one it
    // inherits from `TemplateByFlavorLoader`. A field added to it would need its own `Describe`,
    // which names that loader as its base.
    Register<TemplateByFlavorMetadata, TemplateByFlavorLookup, TemplateByFlavorLoader, TambleBreskFarm>();
    Register<TriggeredInstantiator, ChildTemplateInstantiator>();
    Register<ProviderInstantiator, PooledSingleTemplateProvider>();
    Register<AssetManager, AlertQueue, ArchetypeComponent>();
}

}  // namespace kvr::content
