#include "match/navigation/menu_navigation.h"

#include "commands/blocks/leaves.h"
#include "engine/base/global.h"
#include "engine/base/log.h"

namespace kvr::match {

namespace {

/// Stands in until the menus are there.
class NoMenus final : public IMenuNavigation, public IProgressionHook {
public:
    commands::CommandPtr ShowGameSelect() override { return nothing("the game select menu"); }
    commands::CommandPtr ShowContinueGame() override { return nothing("the continue game menu"); }
    commands::CommandPtr ShowSoloGameType() override { return nothing("the solo game type menu"); }
    commands::CommandPtr ShowCampaign() override { return nothing("the campaign menu"); }
    commands::CommandPtr ReconnectTo(const core::GameID& game) override {
        return nothing("the game " + game.ToString());
    }
    commands::CommandPtr ShowNotificationPopup(const NotificationPopupData& data) override {
        return nothing("the notification " + data.titleKey);
    }
    void MatchStarted() override {}
    // LiveMatchAddress::JoinMetadata turns this none into the level -1.
    std::optional<int> CurrentLevel() override { return std::nullopt; }

private:
    // The log line is written when the command is asked for, not when it runs. The answer is a
    // command that does nothing rather than null, so callers can run it without a check.
    static commands::CommandPtr nothing(const std::string& what) {
        engine::Log::Info("There are no menus to open " + what + ".");
        return commands::Noop();
    }
};

struct Menus {
    // One object fills in for both interfaces and is made with the holder, so the getters have
    // something to refer to before either setter runs.
    std::shared_ptr<NoMenus> none = std::make_shared<NoMenus>();
    std::shared_ptr<IMenuNavigation> navigation;
    std::shared_ptr<IProgressionHook> progression;
};

Menus& menus() {
    return engine::Global<Menus>::Get();
}

}  // namespace

void MenuNavigation::SetNavigation(std::shared_ptr<IMenuNavigation> navigation) {
    menus().navigation = std::move(navigation);
}

void MenuNavigation::SetProgression(std::shared_ptr<IProgressionHook> progression) {
    menus().progression = std::move(progression);
}

// The reference lasts only as long as the implementation: a later SetNavigation may drop its last
// owner, so ask again rather than keep it.
IMenuNavigation& MenuNavigation::Navigation() {
    return menus().navigation ? *menus().navigation : *menus().none;
}

IProgressionHook& MenuNavigation::Progression() {
    return menus().progression ? *menus().progression : *menus().none;
}

}  // namespace kvr::match
