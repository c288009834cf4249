#pragma once

#include <string>
#include <vector>

#include "commands/base/command.h"
#include "content/lists/template_providers.h"
#include "content/templates/template_flavors.h"
#include "core/events/value_events.h"
#include "data/views/subscriber.h"
#include "engine/animation/animator.h"
#include "engine/controls/toggle.h"
#include "menus/news/ostrel_bytes_provider.h"
#include "menus/news/tile_data.h"
#include "net/session/session_provider.h"
#include "ui/dialogs/dialog_renderer.h"
#include "ui/prompts/prompt.h"
#include "ui/prompts/prompt_behaviour.h"

namespace kvr::menus {

/// Picks the tile template whose flavours match a tile's layout and kind.
class OstrelBytesTileProvider final : public content::TemplateProvider {
public:
    static void Describe(engine::Type<OstrelBytesTileProvider>& type);

    void OnStart() override;
    content::ItemView GetTemplateForData(const data::DataCompositionPtr& composition) override;

private:
    /// The loader on the same object; without one, the lookup's error.
    content::TemplateByFlavorLoader& flavorLoader();

    engine::Ref<content::TemplateByFlavorLoader> loader;
};

/// A dialog of one tile view for each tile of the kinds it shows.
class OstrelBytesTilesDialogRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<OstrelBytesTilesDialogRenderer>& type);

    void OnStart() override;
    void Hide() override;
    void GoBack() override;
    /// The copies made by the last build.
    const std::vector<engine::Ref<data::SubscriptionProvider>>& Tiles() const { return tiles; }

    engine::Ref<data::SubscriptionProvider> tileTemplate;
    /// Empty for every kind.
    std::vector<std::string> tileTypes;
    /// Interactable only while there is something to show.
    engine::Ref<engine::Toggle> dialogToggle;

protected:
    engine::Routine show() override;
    virtual engine::Ref<data::SubscriptionProvider> getTileTemplate() { return tileTemplate; }
    virtual void buildTiles();
    virtual void clearTiles();

    engine::Ref<OstrelBytesProvider> provider;
    std::vector<engine::Ref<data::SubscriptionProvider>> tiles;

private:
    engine::Routine refresh();
    bool shows(const data::DataCompositionPtr& tile) const;
};

/// Shows the most important alert in its one tile.
class OstrelBytesAlertDialogRenderer final : public OstrelBytesTilesDialogRenderer {
public:
    static void Describe(engine::Type<OstrelBytesAlertDialogRenderer>& type);

protected:
    void buildTiles() override;
    void clearTiles() override;
};

/// The news dialog, found by its type.
class OstrelBytesNewsTilesDialogRenderer final : public OstrelBytesTilesDialogRenderer {
public:
    static void Describe(engine::Type<OstrelBytesNewsTilesDialogRenderer>& type);
};

/// Waits for the tiles, then shows them.
class DisplayOstrelBytesTilesOnSelect : public engine::Component {
public:
    static void Describe(engine::Type<DisplayOstrelBytesTilesOnSelect>& type);

    void Event_ShowOstrelBytes();
    void Event_HideOstrelBytes() { hideOstrelBytes(); }

protected:
    virtual engine::Routine showOstrelBytes() = 0;
    virtual void hideOstrelBytes() = 0;

    engine::Ref<OstrelBytesProvider> provider;
};

class DisplayOstrelBytesNewsDialogRendererOnSelect final : public DisplayOstrelBytesTilesOnSelect {
public:
    static void Describe(engine::Type<DisplayOstrelBytesNewsDialogRendererOnSelect>& type);

protected:
    engine::Routine showOstrelBytes() override;
    void hideOstrelBytes() override;

private:
    engine::Ref<OstrelBytesNewsTilesDialogRenderer> dialog;
};

class ShowOstrelBytesTilesPrompt final : public DisplayOstrelBytesTilesOnSelect {
public:
    static void Describe(engine::Type<ShowOstrelBytesTilesPrompt>& type);

protected:
    engine::Routine showOstrelBytes() override;
    void hideOstrelBytes() override {}
};

/// Waits for the tiles, then shows the alert.
class DisplayOstrelBytesAlertOnSelect : public engine::Component {
public:
    static void Describe(engine::Type<DisplayOstrelBytesAlertOnSelect>& type);

    void Event_DisplayPrompt();
    void Event_HidePrompt() { hideOstrelByteAlert(); }

protected:
    virtual engine::Routine showOstrelbyteAlert() = 0;
    virtual void hideOstrelByteAlert() = 0;

    engine::Ref<OstrelBytesProvider> provider;
};

class DisplayOstrelBytesesAlertDialogRendererOnSelect final : public DisplayOstrelBytesAlertOnSelect {
public:
    static void Describe(engine::Type<DisplayOstrelBytesesAlertDialogRendererOnSelect>& type);

protected:
    engine::Routine showOstrelbyteAlert() override;
    void hideOstrelByteAlert() override;

private:
    engine::Ref<OstrelBytesAlertDialogRenderer> dialog;
};

/// Opens a tile's details page.
class ShowOstrelByteNews : public engine::Component {
public:
    static void Describe(engine::Type<ShowOstrelByteNews>& type);

    void AttemptShowSubpage(const engine::Ref<data::SubscriptionProvider>& origin);
    void HideSubpage() { hideSubpage(); }

protected:
    virtual bool preventShowing() = 0;
    virtual void showSubpage(const std::shared_ptr<OstrelByteTileNewsSubpageData>& subpage) = 0;
    virtual void hideSubpage() = 0;
};

class ShowOstrelBytesNewsSubpage final : public ShowOstrelByteNews {
public:
    static void Describe(engine::Type<ShowOstrelBytesNewsSubpage>& type);

    engine::Ref<data::SubscriptionProvider> subpage;
    engine::Ref<engine::Animator> subpageAnim;
    std::string subpageParam = "OstrelbyteVisible";

protected:
    bool preventShowing() override { return false; }
    void showSubpage(const std::shared_ptr<OstrelByteTileNewsSubpageData>& data) override;
    void hideSubpage() override;
};

/// Tells whether the page has a web link.
class OstrelByteSubpageLinkController final : public data::SubscriberOf<UrlData> {
public:
    static void Describe(engine::Type<OstrelByteSubpageLinkController>& type);

    core::EventBool hasURLLink;

protected:
    void modelChanged() override { hasURLLink.Raise(!Model()->Url.empty()); }
};

/// Marks an alert as new until it is seen.
class OstrelByteNewTileBehaviour final : public data::VersionedSubscriber<OstrelByteTileHashData> {
public:
    static void Describe(engine::Type<OstrelByteNewTileBehaviour>& type);

    void Event_OstrelByteTileSeen();

    core::EventBool isNewTile;

protected:
    void dirtyUpdate() override { isNewTile.Raise(!Model()->Seen()); }
};

/// Reports a press on a tile.
class SendOstrelByteTileAnalytics final : public data::SubscriberOf<OstrelByteTileBaseData> {
public:
    static constexpr const char* PromptDisplay = "OstrelBytePrompt";
    static constexpr const char* LandingDisplay = "OstrelByteLanding";

    static void Describe(engine::Type<SendOstrelByteTileAnalytics>& type);

    void Event_SendTileClickedAnalytics();

    std::string displayType;
    /// -1 until it is found.
    std::int32_t tilePosition = -1;

protected:
    void onEnable() override { placeTile(); }
    void modelChanged() override { placeTile(); }

private:
    void placeTile();
    std::int32_t findTilePosition();

    engine::Ref<OstrelBytesProvider> provider;
};

namespace OstrelBytesPromptFlavors {
inline constexpr const char* OstrelBytesTiles = "OstrelBytesTiles";
inline constexpr const char* OstrelBytesNews = "OstrelBytesNews";
inline constexpr const char* OstrelBytesAlert = "OstrelBytesAlert";
}  // namespace OstrelBytesPromptFlavors

/// Tiles shown through a prompter; its flavours choose the template.
class OstrelBytesTilesPrompt final : public ui::SimpleFlavoredPrompt, public ui::IDismissablePrompt {
public:
    explicit OstrelBytesTilesPrompt(const ui::Flavors& additionalFlavors = {});
    void Dismiss() override { SetResolved(true); }
};

class OstrelBytesTilesPromptBehavior final : public ui::PromptBehaviourOf<OstrelBytesTilesPrompt> {
public:
    static void Describe(engine::Type<OstrelBytesTilesPromptBehavior>& type);

    void Event_Dismiss();
};

/// Which tiles a product predicate shows, once the game server is there.
class ProcessOstrelBytePredicate final : public commands::Command {
public:
    ProcessOstrelBytePredicate(std::shared_ptr<OstrelByteTileBaseData> baseData,
                               std::shared_ptr<OstrelByteTypeData> typeData,
                               std::shared_ptr<OstrelByteTilePredicate> predicate);

    /// Adds to the tile clones of this command's base and type, and a hash that mixes in the product.
    void AddSelectedProduct(data::DataComposition& tile, const core::ArchetypeID& predicateId) const;

    std::shared_ptr<OstrelByteTilePredicateData> PredicateDisplayData;

private:
    engine::Routine execute() override;

    std::shared_ptr<OstrelByteTileBaseData> baseData;
    std::shared_ptr<OstrelByteTypeData> typeData;
    std::shared_ptr<OstrelByteTilePredicate> predicate;
    engine::Ref<net::SessionProvider> session;
};

}  // namespace kvr::menus
