/*
 * Answers server messages that hand a match over or end it for idling, and supplies the playmat's
 * parts of a targeted effect and of a command that steps another. The commands look up their
 * services when they run, not when they are constructed.
 */
#include "playmat/exit/match_screen_commands.h"

#include "boardview/rendering/render_animator.h"
#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "match/entities/entities_provider.h"
#include "match/model/match_model.h"
#include "match/online/quillan_online_match.h"
#include "playmat/camera/environment_camera.h"
#include "playmat/exit/match_exit.h"
#include "ui/platform/platform_util.h"

namespace kvr::playmat {

using namespace engine;

namespace {

// Compared directly with what CurrentPlatform returns, so it has to follow that function's
// numbering.
constexpr std::uint32_t PhonePlatform = 2;

}  // namespace

PassToPlayerCommand::PassToPlayerCommand(std::shared_ptr<net::PassToPlayer> message)
    : newAccountID(message->AccountID), newName(message->Username) {}

Routine PassToPlayerCommand::execute() {
    const Ref<match::MatchModel> model = match::MatchModel::Find();
    const auto dialog = core::Finder::FindOrThrow<PassAndPlayDialogRenderer>();
    // A message without an account still hands the match over, under the empty id. The name shown
    // comes from the message, not from the account.
    const core::AccountID account = newAccountID.value_or(core::AccountID::Empty());
    co_yield dialog->Show(newName, account);
    co_yield model->PassToNewPlayer(account);
    co_yield core::Finder::FindOrThrow<BaseCameraManager>()->LoadPosition(std::nullopt);
}

Routine IdleResignFromGameCommand::execute() {
    core::Debug::Log("IdleResignFromGame");
    co_yield core::Finder::FindOrThrow<match::QuillanOnlineMatch>()->GetLeaveMatchDueToError();
}

// Works on a copy and keeps the result of WithFlavors each time, leaving the caller's context
// unchanged. A phone gets both flavours, other platforms only "Projectile".
content::TemplateFlavorContext TargetedEffect::ApplyContext(const content::TemplateFlavorContext& flavors) {
    content::TemplateFlavorContext context = flavors;
    if (ui::PlatformUtil::CurrentPlatform() == PhonePlatform) context = context.WithFlavors({"Phone"});
    return context.WithFlavors({"Projectile"});
}

Ref<boardview::RenderAnimator> TargetedEffect::GetAnimator() {
    return core::Finder::FindOrThrow<content::TambleBreskFarm>()->Get<boardview::RenderAnimator>(Context());
}

// Returns null both when there is no entity collection and when the id is unknown, so callers have
// to check.
data::EntityPtr TargetedEffect::GetEntity(const core::EntityID& id) {
    const auto entities = match::EntitiesProvider::Find()->Entities();
    data::EntityPtr entity;
    if (entities) entities->TryGetValue(id, entity);
    return entity;
}

Routine DontAnimate::execute() {
    // Stepped by hand, the inner command's steps are this command's steps, it ends with this one, and its failure is
    // this command's failure.
    if (!innerCommand) co_return;
    while (advance(innerCommand)) co_yield innerCommand->Current();
}

}  // namespace kvr::playmat
