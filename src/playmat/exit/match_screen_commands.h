#pragma once

#include <memory>
#include <string>

#include "boardview/rendering/targeted_effect.h"
#include "commands/base/command.h"
#include "content/templates/template_flavors.h"
#include "net/records/entity_messages.h"

namespace kvr::playmat {

/// Hands a pass-and-play match to the next player: the board stays locked until the hand-over dialog has unblocked,
/// then that player's turn is prepared and the camera returns to its saved pose "default".
class PassToPlayerCommand : public commands::Command {
public:
    explicit PassToPlayerCommand(std::shared_ptr<net::PassToPlayer> message);

private:
    engine::Routine execute() override;

    std::optional<core::AccountID> newAccountID;
    std::string newName;
};

/// The server resigned the local player for idling: the match is left as after an error.
class IdleResignFromGameCommand : public commands::Command {
public:
    explicit IdleResignFromGameCommand(std::shared_ptr<net::IdleResignFromGame> message) : Msg(std::move(message)) {}

    std::shared_ptr<net::IdleResignFromGame> Msg;

private:
    engine::Routine execute() override;
};

/// A projectile from one piece to another, drawn by the render root whose flavours match the context: "Projectile",
/// and "Phone" on a phone.
class TargetedEffect
    : public boardview::TargetedEffectOf<content::TemplateFlavorContext, content::TemplateFlavorsMetaData> {
public:
    /// The context is adapted here, once, so that it reads the same before the effect runs as while it does.
    TargetedEffect(core::EntityID source, core::EntityID target, content::TemplateFlavorContext contextFlavors)
        : TargetedEffectOf(source, target, std::move(contextFlavors)) {
        context = TargetedEffect::ApplyContext(context);
    }

protected:
    content::TemplateFlavorContext ApplyContext(const content::TemplateFlavorContext& flavors) override;
    /// The constructor has adapted the context already.
    void prepare() override {}
    engine::Ref<boardview::RenderAnimator> GetAnimator() override;
    data::EntityPtr GetEntity(const core::EntityID& id) override;
};

/// Steps another command as part of itself; the inner command ends with it.
class DontAnimate : public commands::Command {
public:
    explicit DontAnimate(commands::CommandPtr innerCommand) : innerCommand(std::move(innerCommand)) {}

private:
    engine::Routine execute() override;

    commands::CommandPtr innerCommand;
};

}  // namespace kvr::playmat
