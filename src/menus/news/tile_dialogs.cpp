/*
 * Shows news and alert tiles in dialogs, opens a tile's details page and reports clicks to
 * analytics. The select components wait until the scene's OstrelBytesProvider is initialized, then
 * find their dialog and run its Show, and the dialog reads the provider's tile list as it builds.
 * The news dialog copies a template for each fitting tile, while the alert dialog fills the
 * template itself with a single alert. A details page starts from the tile held by the origin
 * passed in, whose subpage data becomes a new composition. Tile components work on their Model and
 * do nothing while it is null.
 */
#include "menus/news/tile_dialogs.h"

#include <algorithm>
#include <limits>

#include "app/analytics/analytics_manager.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"

namespace kvr::menus {

using namespace engine;
using data::DataCompositionPtr;
using data::SubscriptionProvider;

namespace {

// The tile must not be null, so callers test it first. A tile without type data gives no value,
// which compares unequal to every kind, "Alert" included.
std::optional<std::string> kindOf(const DataCompositionPtr& tile) {
    const auto type = tile->TryGetOne<OstrelByteTypeData>();
    return type ? std::optional(type->OstrelByteType) : std::nullopt;
}

/// Waits one frame at a time until the provider has its tiles, then runs the step.
Routine whenInitialized(Ref<OstrelBytesProvider> provider, Routine step) {
    while (!provider->Initialized()) co_yield NextFrame;
    // If the provider is initialized on entry, the loop above waits no frame and the step is
    // handed over at once.
    co_yield std::move(step);
}

}  // namespace

void OstrelBytesTileProvider::Describe(Type<OstrelBytesTileProvider>& type) {
    type.Base<Component>().Named("kvr.core.ostrelBytes.OstrelBytesTileProvider");
}

// Looks the loader up early, so that a missing one shows at start and not at the first tile.
void OstrelBytesTileProvider::OnStart() {
    flavorLoader();
}

content::TemplateByFlavorLoader& OstrelBytesTileProvider::flavorLoader() {
    // A list may ask for a template before the provider has started.
    if (!loader) loader = GetComponent<content::TemplateByFlavorLoader>();
    // The result is dereferenced below, so the search must not go on without a loader.
    if (!loader) core::Finder::ThrowNotFound(typeid(content::TemplateByFlavorLoader));
    return *loader;
}

// Builds the flavors from the layout first and the kind second, for example "Vertical" then
// "News". A tile lacking one of the two components is looked up with the other alone. The result
// is null when no template fits, and the composition itself must not be null.
content::ItemView OstrelBytesTileProvider::GetTemplateForData(const DataCompositionPtr& composition) {
    std::vector<std::string> flavors;
    if (const auto base = composition->TryGetOne<OstrelByteTileBaseData>()) flavors.push_back(base->Layout);
    if (const auto kind = kindOf(composition)) flavors.push_back(*kind);
    const auto found = flavorLoader().GetTemplate(content::TemplateFlavorContext(flavors));
    return found ? found->GetComponent<SubscriptionProvider>() : nullptr;
}

void OstrelBytesTilesDialogRenderer::Describe(Type<OstrelBytesTilesDialogRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Named("kvr.core.ostrelBytes.OstrelBytesTilesDialogRenderer")
        .Field("tileTemplate", &OstrelBytesTilesDialogRenderer::tileTemplate)
        .Field("tileTypes", &OstrelBytesTilesDialogRenderer::tileTypes)
        .Field("dialogToggle", &OstrelBytesTilesDialogRenderer::dialogToggle);
}

void OstrelBytesTilesDialogRenderer::OnStart() {
    provider = core::Finder::FindOrThrow<OstrelBytesProvider>();
    // The polling serves the toggle alone, so a dialog without one starts no routine.
    if (dialogToggle) StartRoutine(refresh());
}

// The provider's list is a plain vector that can be replaced at any time, so it is read afresh on
// each turn. A new answer is therefore noticed up to five seconds late. The routine ends at the
// first turn that finds the component disabled.
Routine OstrelBytesTilesDialogRenderer::refresh() {
    while (Enabled()) {
        const auto count = std::ranges::count_if(provider->OstrelBytesData(), [&](const DataCompositionPtr& tile) {
            const auto kind = tile ? kindOf(tile) : std::nullopt;
            return kind && std::ranges::find(tileTypes, *kind) != tileTypes.end();
        });
        // A count of zero leaves the toggle as it was; nothing here makes it non-interactable
        // again.
        if (count > 0 && dialogToggle) dialogToggle->SetInteractable(true);
        co_yield WaitForSeconds{OstrelBytesProvider::OstrelBytesDialogUpdateTime};
    }
}

// An empty tileTypes lets every tile through, even one without type data. Once tileTypes names a
// kind, a tile without type data is refused.
bool OstrelBytesTilesDialogRenderer::shows(const DataCompositionPtr& tile) const {
    if (tileTypes.empty()) return true;
    const auto kind = kindOf(tile);
    return kind && std::ranges::find(tileTypes, *kind) != tileTypes.end();
}

// Clearing comes first because a show may follow another without a Hide between them, and the old
// copies would otherwise stay beside the new ones.
Routine OstrelBytesTilesDialogRenderer::show() {
    clearTiles();
    buildTiles();
    co_yield DialogRenderer::show();
}

void OstrelBytesTilesDialogRenderer::buildTiles() {
    const auto template_ = getTileTemplate();
    for (const DataCompositionPtr& tile : provider->OstrelBytesData()) {
        if (!tile || !shows(tile)) continue;
        // Without a template the first copy fails the show; a dialog with nothing to copy needs none.
        const Transform& place = template_->transform();
        // The copy takes the template's place and parent, so it becomes a sibling of the template,
        // and siblings follow the order of the provider's list.
        auto copy = Instantiate(template_, place.Position(), place.Rotation(), place.Parent());
        // The data is set before the copy is switched on, so it does not become active without its
        // tile.
        copy->SetData(tile);
        copy->sceneObject().SetActive(true);
        tiles.push_back(copy);
    }
}

void OstrelBytesTilesDialogRenderer::clearTiles() {
    for (const auto& tile : tiles) {
        if (!tile) continue;
        // Out of the parent at once, so that the next copies count their places without the ones going.
        tile->transform().SetParent(nullptr);
        Destroy(tile->sceneObject());
    }
    // Drops the references to the destroyed copies, so that a second call, such as Hide after
    // GoBack, finds nothing to do.
    tiles.clear();
}

void OstrelBytesTilesDialogRenderer::Hide() {
    if (dialogToggle) dialogToggle->SetIsOn(false);
    clearTiles();
    DialogRenderer::Hide();
}

// Removes the copies as Hide does, but leaves dialogToggle in its present state.
void OstrelBytesTilesDialogRenderer::GoBack() {
    clearTiles();
    DialogRenderer::GoBack();
}

void OstrelBytesAlertDialogRenderer::Describe(Type<OstrelBytesAlertDialogRenderer>& type) {
    type.Base<OstrelBytesTilesDialogRenderer>().Named("lib.ostrelbytes.OstrelBytesAlertDialogRenderer");
}

// Makes no copies: the template itself shows the alert with the smallest priority number. It is
// filled again whenever the loop meets a smaller one, so the last SetData decides what is seen.
void OstrelBytesAlertDialogRenderer::buildTiles() {
    if (animator) animator->SetBool("SubmenuVisible", true);
    const auto template_ = getTileTemplate();
    if (!template_) return;
    // Above every 32-bit priority, so that one of INT32_MAX still wins.
    std::int64_t lowest = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (const DataCompositionPtr& tile : provider->OstrelBytesData()) {
        if (!tile || kindOf(tile) != "Alert") continue;
        const auto base = tile->TryGetOne<OstrelByteTileBaseData>();
        // The comparison keeps the first of equals. With priorities 5, 2 and 2, the first tile
        // passes against the starting bound, the second passes against 5, and the third is skipped
        // because 2 >= 2. A tile without base data has no priority and cannot win.
        if (!base || base->Priority >= lowest) continue;
        lowest = base->Priority;
        template_->SetData(tile);
    }
    template_->sceneObject().SetActive(true);
}

// There are no copies to destroy here, so switching the template off is enough, and a missing
// template is accepted.
void OstrelBytesAlertDialogRenderer::clearTiles() {
    if (const auto template_ = getTileTemplate()) template_->sceneObject().SetActive(false);
}

void OstrelBytesNewsTilesDialogRenderer::Describe(Type<OstrelBytesNewsTilesDialogRenderer>& type) {
    type.Base<OstrelBytesTilesDialogRenderer>().Named("lib.ostrelbytes.OstrelBytesNewsTilesDialogRenderer");
}

void DisplayOstrelBytesTilesOnSelect::Describe(Type<DisplayOstrelBytesTilesOnSelect>& type) {
    type.Base<Component>()
        .Named("kvr.core.ostrelBytes.DisplayOstrelBytesTilesOnSelect")
        .Operation("Event_ShowOstrelBytes", &DisplayOstrelBytesTilesOnSelect::Event_ShowOstrelBytes)
        .Operation("Event_HideOstrelBytes", &DisplayOstrelBytesTilesOnSelect::Event_HideOstrelBytes);
}

// The provider is looked up on the first event and kept. The event itself does not wait: the
// waiting and the showing run together as one command.
void DisplayOstrelBytesTilesOnSelect::Event_ShowOstrelBytes() {
    if (!provider) provider = core::Finder::FindOrThrow<OstrelBytesProvider>();
    commands::CommandUtil::Execute(whenInitialized(provider, showOstrelBytes()));
}

void DisplayOstrelBytesNewsDialogRendererOnSelect::Describe(Type<DisplayOstrelBytesNewsDialogRendererOnSelect>& type) {
    type.Base<DisplayOstrelBytesTilesOnSelect>().Named(
        "kvr.core.ostrelBytes.DisplayOstrelBytesNewsDialogRendererOnSelect");
}

Routine DisplayOstrelBytesNewsDialogRendererOnSelect::showOstrelBytes() {
    // Looked up anew for each show and kept in the field, which is how hideOstrelBytes reaches the
    // same dialog. Before the first show that field is empty and hiding does nothing.
    dialog = core::Finder::FindOrThrow<OstrelBytesNewsTilesDialogRenderer>();
    co_yield commands::CommandUtil::Execute(dialog->Show());
}

void DisplayOstrelBytesNewsDialogRendererOnSelect::hideOstrelBytes() {
    if (dialog) dialog->Hide();
}

void ShowOstrelBytesTilesPrompt::Describe(Type<ShowOstrelBytesTilesPrompt>& type) {
    type.Base<DisplayOstrelBytesTilesOnSelect>().Named("lib.ShowOstrelBytesTilesPrompt");
}

Routine ShowOstrelBytesTilesPrompt::showOstrelBytes() {
    co_return;
}

void DisplayOstrelBytesAlertOnSelect::Describe(Type<DisplayOstrelBytesAlertOnSelect>& type) {
    type.Base<Component>()
        .Named("kvr.core.ostrelBytes.DisplayOstrelBytesAlertOnSelect")
        .Operation("Event_DisplayPrompt", &DisplayOstrelBytesAlertOnSelect::Event_DisplayPrompt)
        .Operation("Event_HidePrompt", &DisplayOstrelBytesAlertOnSelect::Event_HidePrompt);
}

// Follows the same path as Event_ShowOstrelBytes, with showOstrelbyteAlert as the step that a
// derived class supplies.
void DisplayOstrelBytesAlertOnSelect::Event_DisplayPrompt() {
    if (!provider) provider = core::Finder::FindOrThrow<OstrelBytesProvider>();
    commands::CommandUtil::Execute(whenInitialized(provider, showOstrelbyteAlert()));
}

void DisplayOstrelBytesesAlertDialogRendererOnSelect::Describe(
    Type<DisplayOstrelBytesesAlertDialogRendererOnSelect>& type) {
    type.Base<DisplayOstrelBytesAlertOnSelect>().Named(
        "kvr.core.ostrelBytes.DisplayOstrelBytesesAlertDialogRendererOnSelect");
}

Routine DisplayOstrelBytesesAlertDialogRendererOnSelect::showOstrelbyteAlert() {
    dialog = core::Finder::FindOrThrow<OstrelBytesAlertDialogRenderer>();
    co_yield commands::CommandUtil::Execute(dialog->Show());
}

void DisplayOstrelBytesesAlertDialogRendererOnSelect::hideOstrelByteAlert() {
    if (dialog) dialog->Hide();
}

void ShowOstrelByteNews::Describe(Type<ShowOstrelByteNews>& type) {
    type.Base<Component>()
        .Named("kvr.core.ostrelBytes.ShowOstrelByteNews")
        .Operation("AttemptShowSubpage", &ShowOstrelByteNews::AttemptShowSubpage)
        .Operation("HideSubpage", &ShowOstrelByteNews::HideSubpage);
}

// Follows origin, its data and the subpage component in turn. A null at any of the three ends in
// the same warning, so alerts and other tiles without subpage data open nothing.
void ShowOstrelByteNews::AttemptShowSubpage(const Ref<SubscriptionProvider>& origin) {
    if (preventShowing()) return;
    const auto tile = origin ? origin->Data() : nullptr;
    const auto subpage = tile ? tile->TryGetOne<OstrelByteTileNewsSubpageData>() : nullptr;
    if (!subpage) {
        Log::Warning("No data set for subpage prompt. Not showing prompt.");
        return;
    }
    showSubpage(subpage);
}

void ShowOstrelBytesNewsSubpage::Describe(Type<ShowOstrelBytesNewsSubpage>& type) {
    type.Base<ShowOstrelByteNews>()
        .Named("kvr.core.ostrelBytes.ShowOstrelBytesNewsSubpage")
        .Field("subpage", &ShowOstrelBytesNewsSubpage::subpage)
        .Field("subpageAnim", &ShowOstrelBytesNewsSubpage::subpageAnim)
        .Field("subpageParam", &ShowOstrelBytesNewsSubpage::subpageParam);
}

void ShowOstrelBytesNewsSubpage::showSubpage(const std::shared_ptr<OstrelByteTileNewsSubpageData>& data) {
    if (!subpage) {
        Log::Warning("Unable to open page because subpage is not attached.");
        return;
    }
    if (!data) {
        Log::Warning("Unable to open page because now data was provided.");
        return;
    }
    // The page gets its data before the animator flag is raised, so it does not open with the
    // previous tile's content. GetTileSubpageData builds a new composition each time, so the
    // tile's own composition is not handed to the page.
    subpage->SetData(GetTileSubpageData(*data));
    if (subpageAnim) subpageAnim->SetBool(subpageParam, true);
}

// With an animator only the flag is lowered and the object stays active, since deactivating it
// would cut the closing animation short. Without one, the object is switched off directly.
void ShowOstrelBytesNewsSubpage::hideSubpage() {
    if (subpageAnim) {
        subpageAnim->SetBool(subpageParam, false);
    } else if (subpage) {
        subpage->sceneObject().SetActive(false);
    }
}

void OstrelByteSubpageLinkController::Describe(Type<OstrelByteSubpageLinkController>& type) {
    type.Base<data::Subscriber>()
        .Named("kvr.core.ostrelBytes.OstrelByteSubpageLinkController")
        .Field("hasURLLink", &OstrelByteSubpageLinkController::hasURLLink);
}

void OstrelByteNewTileBehaviour::Describe(Type<OstrelByteNewTileBehaviour>& type) {
    type.Base<data::Subscriber>()
        .Named("kvr.core.ostrelBytes.OstrelByteNewTileBehaviour")
        .Field("isNewTile", &OstrelByteNewTileBehaviour::isNewTile)
        .Operation("Event_OstrelByteTileSeen", &OstrelByteNewTileBehaviour::Event_OstrelByteTileSeen);
}

// Clones of a tile's hash data share one flag, so marking this tile also marks its clones, for
// instance one in the prompt list.
void OstrelByteNewTileBehaviour::Event_OstrelByteTileSeen() {
    if (Model()) Model()->SetSeen(true);
}

void SendOstrelByteTileAnalytics::Describe(Type<SendOstrelByteTileAnalytics>& type) {
    type.Base<data::Subscriber>()
        .Named("kvr.core.ostrelBytes.SendOstrelByteTileAnalytics")
        .Field("displayType", &SendOstrelByteTileAnalytics::displayType)
        .Field("tilePosition", &SendOstrelByteTileAnalytics::tilePosition)
        .Operation("Event_SendTileClickedAnalytics", &SendOstrelByteTileAnalytics::Event_SendTileClickedAnalytics);
}

// A position of -1 means not yet placed. The first position found is kept, so a later change in
// sibling order does not alter what is reported, and a value set through the tilePosition field is
// left alone.
void SendOstrelByteTileAnalytics::placeTile() {
    if (Model() && tilePosition == -1) tilePosition = findTilePosition();
}

// Outside a prompt the position is the place among the siblings. In a prompt it is the index in
// the provider's prompt list: a tile whose hash matches entry 1 reports 1 even if its sibling
// index is 4. Model must be set, which placeTile has checked.
std::int32_t SendOstrelByteTileAnalytics::findTilePosition() {
    const auto sibling = static_cast<std::int32_t>(transform().SiblingIndex());
    if (displayType != PromptDisplay) return sibling;
    if (!provider) provider = core::Finder::FindOrThrow<OstrelBytesProvider>();
    const std::int32_t hash = Model()->GetTileHash();
    // A prompt that holds no list, or no tile at a place, gives none of its places to the tile.
    const auto& prompt = provider->OstrelBytesPromptData();
    if (!prompt) return sibling;
    for (int index = 0; index < prompt->Count(); ++index) {
        const auto& tile = (*prompt)[index];
        const auto base = tile ? tile->TryGetOne<OstrelByteTileBaseData>() : nullptr;
        // Prompt entries are copies of the news tiles, so they are matched by hash and not by
        // pointer. The first match wins.
        if (base && base->GetTileHash() == hash) return index;
    }
    return sibling;
}

// Sends the position that placeTile stored and does not compute one, so it is still -1 if the tile
// has not been placed.
void SendOstrelByteTileAnalytics::Event_SendTileClickedAnalytics() {
    if (!Model()) return;
    const OstrelByteTileBaseData& tile = *Model();
    app::AnalyticsManager::LogAnalyticsMessage(std::make_shared<AnalyticsOstrelByteTile>(
        "OstrelByteTileClicked", displayType, tile.ID, tile.InternalName, tile.Priority, tilePosition));
}

// The fixed flavor is added before the caller's, so every prompt of this type carries
// OstrelBytesTiles whatever is passed in.
OstrelBytesTilesPrompt::OstrelBytesTilesPrompt(const ui::Flavors& additionalFlavors) {
    AddFlavors({OstrelBytesPromptFlavors::OstrelBytesTiles});
    AddFlavors(additionalFlavors);
}

void OstrelBytesTilesPromptBehavior::Describe(Type<OstrelBytesTilesPromptBehavior>& type) {
    type.Base<ui::PromptBehaviour>()
        .Named("lib.OstrelBytesTilesPromptBehavior")
        .Operation("Event_Dismiss", &OstrelBytesTilesPromptBehavior::Event_Dismiss);
}

void OstrelBytesTilesPromptBehavior::Event_Dismiss() {
    if (auto* prompt = TryPrompt()) prompt->Dismiss();
}

// The parameters share their names with the members and are null after these moves, so code added
// to the body would have to reach the members through this->.
ProcessOstrelBytePredicate::ProcessOstrelBytePredicate(std::shared_ptr<OstrelByteTileBaseData> baseData,
                                                       std::shared_ptr<OstrelByteTypeData> typeData,
                                                       std::shared_ptr<OstrelByteTilePredicate> predicate)
    : baseData(std::move(baseData)),
      typeData(std::move(typeData)),
      predicate(std::move(predicate)),
      session(net::SessionProvider::Find()) {}

Routine ProcessOstrelBytePredicate::execute() {
    while (!session->Initialized()) co_yield NextFrame;
    // Created only once the session is initialized. It starts empty, with a DisplayAmount of 0 and
    // no compositions.
    PredicateDisplayData = std::make_shared<OstrelByteTilePredicateData>();
}

// Adds clones of the base and type data, so the tile does not share those components with this
// command or with other tiles. The hash data is newly made and not cloned, so its seen flag is its
// own.
void ProcessOstrelBytePredicate::AddSelectedProduct(data::DataComposition& tile,
                                                    const core::ArchetypeID& predicateId) const {
    // Mixing the product into the hash tells apart tiles made from the same base data for
    // different products. Multiplying by 3 wraps at 32 bits but keeps different hashes different,
    // because 3 is odd.
    const std::uint32_t product = TextHash(predicateId.ToString()) * 3U;
    tile.Add({baseData->Clone(), typeData->Clone(),
              std::make_shared<OstrelByteTileHashData>(
                  static_cast<std::int32_t>(static_cast<std::uint32_t>(baseData->GetTileHash()) ^ product))});
}

}  // namespace kvr::menus
