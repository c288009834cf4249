#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/saves/save_meta_data.h"
#include "boardview/views/zindle_view.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/scroll_view.h"
#include "engine/controls/toggle.h"
#include "menus/account/eula_renderer.h"
#include "menus/widgets/edition_notice.h"
#include "ui/dialogs/dialog_renderer.h"
#include "ui/pools/pool_manager.h"

namespace kvr::menus {

/// The names of the campaign's games.
namespace Campaign {

/// "Campaign" and the game's number in at least two digits.
std::string ScenarioKey(int game);
/// The localization key of the game's title.
std::string TitleKey(int game);

}  // namespace Campaign

/// One game of the campaign: whether it is unlocked, completed or in progress, and the way into it.
class SinglePlayerCampaignButton : public boardview::ZindleView {
public:
    static void Describe(engine::Type<SinglePlayerCampaignButton>& type);

    virtual void Init(const std::string& scenarioKey, const std::string& titleKey, bool unlocked, bool completed);
    /// Left to an edition.
    virtual void Select() {}
    virtual void StartNewGame();
    /// The button's press: a new game, or for a saved one the question whether it is continued.
    void GotoScenario();

    bool inProgress() const { return metaData.has_value(); }
    bool IsUnlocked() const { return isUnlocked; }
    const std::string& ScenarioKey() const { return scenarioKey; }

    engine::Ref<engine::RichLabel> text;
    /// A locked button stays pressable, and only its look shows the lock.
    bool interactableOnLocked = false;

private:
    engine::Routine continueOrRestart();

    std::string scenarioKey;
    bool isUnlocked = false;
    std::optional<app::SaveMetaData> metaData;
};

/// The campaign's games as buttons, unlocked up to the player's progression.
class SinglePlayerCampaignMenu : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<SinglePlayerCampaignMenu>& type);

    engine::Routine Show() override;

    const std::vector<engine::Ref<SinglePlayerCampaignButton>>& Buttons() const { return buttons; }

    engine::Ref<SinglePlayerCampaignButton> buttonTemplate;
    /// The numbers of the campaign's games, in the order shown.
    std::vector<int> scenarioKeys;
    engine::Ref<engine::ScrollView> scrollRect;
    engine::Ref<ui::PoolableItem> buttonContainer;

protected:
    virtual int campaignButtonCount() { return static_cast<int>(scenarioKeys.size()); }
    virtual engine::Ref<SinglePlayerCampaignButton> spawnCampaignButton(int index);
    /// The last game unlocked; an edition keeps it, and none is unlocked here.
    virtual int getCampaignProgression() { return -1; }
    virtual bool isButtonSelected(int /*game*/) { return false; }
    virtual void setButtonSelected(const engine::Ref<SinglePlayerCampaignButton>& /*button*/) {}

private:
    engine::Ref<ui::PoolManager> poolManager;
    std::vector<engine::Ref<SinglePlayerCampaignButton>> buttons;
};

/// The choice of the computer's level for a game against it.
class SoloGameOpponentSelectMenu : public ui::DialogRenderer, public INewAccountMenu {
public:
    static void Describe(engine::Type<SoloGameOpponentSelectMenu>& type);

    /// The level choices show the stored level.
    engine::Routine Show() override;
    /// Stored at once.
    void SaveAILevel(int level);
    /// Left to an edition, which starts a game of type "Solo" against that many computer players at the stored
    /// level; this edition says it has none.
    virtual void playGameWithAI(int /*aiPlayers*/) { ShowNoEditionNotice(); }

    /// The computer levels offered.
    std::vector<int> difficulties{0, 1, 2};
    int numberOfAIPlayers = 1;
    /// One for each of `difficulties`, in the same order.
    std::vector<engine::Ref<engine::Toggle>> levelToggles;
};

/// The home of solo play, where an offline match comes back to; its entries come from the scene.
class SoloGameTypeSelectMenu : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<SoloGameTypeSelectMenu>& type);
};

/// A menu button that goes on to the campaign.
class GotoSinglePlayerCampaign : public engine::Component {
public:
    static void Describe(engine::Type<GotoSinglePlayerCampaign>& type);

    void GotoCampaign();
};

}  // namespace kvr::menus
