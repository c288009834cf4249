/*
 * Plays cut-scenes as chains of commands. At start a cut-scene gathers the actions on its object
 * and registers with the manager, which turns a key into a fresh serial command, or a no-op when
 * the key is unknown or ignored. Each action becomes one command, and the commands of a play share
 * one context, whose `ShouldContinue` can end it early. An action's own work is built only when
 * its turn comes.
 */
#include "playmat/cutscenes/cutscene.h"

#include "commands/blocks/leaves.h"
#include "commands/runners/command_util.h"
#include "core/logging/debug.h"
#include "core/logging/engine_logger.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "playmat/pointer/click_and_drag.h"

namespace kvr::playmat {

using namespace engine;

void CutSceneAction::Describe(Type<CutSceneAction>& type) {
    type.Base<Component>()
        .Field("initialDelay", &CutSceneAction::initialDelay)
        .Field("postDelay", &CutSceneAction::postDelay)
        .Field("wait", &CutSceneAction::wait);
}

std::shared_ptr<CutSceneCommand> CutSceneAction::GetCommand(CutsceneContextPtr context) {
    return std::make_shared<CutSceneCommand>(this, std::move(context));
}

std::string CutSceneAction::ToString() const {
    return InstanceOf(*this).type->name;
}

CutSceneCommand::CutSceneCommand(Ref<CutSceneAction> action, CutsceneContextPtr context)
    : action(std::move(action)), context(std::move(context)) {
    // Subscribed from construction, not from the first run, so an unload before the step's turn
    // also cancels its wait. The callback holds a bare `this`, so the subscription must not
    // outlive the command.
    sceneUnloads = Scenes::Unloaded().Subscribe([this](const std::string&) { skipToEnd = true; });
}

std::string CutSceneCommand::ToString() const {
    return action ? "CutSceneCommand " + action->ToString() : "CutSceneCommand";
}

Routine CutSceneCommand::execute() {
    const auto self = std::static_pointer_cast<CutSceneCommand>(shared_from_this());
    if (action->wait) {
        co_yield play(self);
    } else {
        // The detached routine holds `self`, which keeps the command alive after this one returns.
        // Both delays run in there too, so they do not hold up the next step.
        commands::CommandUtil::Execute(play(self));
    }
}

Routine CutSceneCommand::play(std::shared_ptr<CutSceneCommand> self) {
    const Ref<CutSceneAction> action = self->action;
    // Copied before the work starts, so that nothing is read from the action after the wait, when
    // an unload may have destroyed it.
    const float postDelay = action->postDelay;
    if (action->initialDelay > 0) co_yield WaitForSeconds{action->initialDelay};
    const commands::CommandPtr work = action->Play(self->context);
    // The work runs on its own and is polled each frame rather than yielded, so that `skipToEnd`
    // can end the wait. With delays of 1 and 0.5 seconds and work of 2, the step takes about 3.5;
    // null work leaves just the delays, 1.5.
    if (work) commands::CommandUtil::Execute(work);
    while (!self->skipToEnd && work && !work->Completed()) co_yield NextFrame;
    if (postDelay > 0) co_yield WaitForSeconds{postDelay};
}

Routine CutSceneExecuteSerial::execute() {
    for (const std::shared_ptr<CutSceneCommand>& command : commands) {
        while (advance(command)) co_yield command->Current();
        // For a step that does not wait, this check comes right after its start; a flag that it
        // clears later is seen only after a following command.
        if (command->cc() && !command->cc()->ShouldContinue) co_return;
    }
}

void CutScene::Describe(Type<CutScene>& type) {
    type.Base<Component>().Field("key", &CutScene::key);
}

void CutScene::OnStart() {
    const Ref<CutSceneManager> manager = core::Finder::FindOrThrow<CutSceneManager>();
    actions = sceneObject().GetComponents<CutSceneAction>();
    manager->AddCutScene(this);
}

commands::CommandPtr CutScene::GetCutScene(CutsceneContextPtr context) {
    // Made once here, so that the commands share one context instead of each holding null.
    if (!context) context = std::make_shared<CutsceneContext>();
    std::vector<std::shared_ptr<CutSceneCommand>> play;
    for (const Ref<CutSceneAction>& action : actions) {
        if (action) play.push_back(action->GetCommand(context));
    }
    return std::make_shared<CutSceneExecuteSerial>(std::move(play));
}

std::string CutScene::ToString() const {
    std::string text;
    for (const Ref<CutSceneAction>& action : actions) {
        if (!action) continue;
        if (!text.empty()) text += '\n';
        text += action->ToString();
    }
    return text;
}

void CutSceneSession::Describe(Type<CutSceneSession>& type) {
    type.Base<Component>().Field("ignoredScenes", &CutSceneSession::ignoredScenes);
}

void CutSceneManager::Describe(Type<CutSceneManager>& type) {
    type.Base<Component>().Field("vv", &CutSceneManager::vv);
}

void CutSceneManager::OnCreate() {
    if (!core::Finder::TryFind(css)) css = sceneObject().AddComponent<CutSceneSession>();
}

void CutSceneManager::AddCutScene(const Ref<CutScene>& cutScene) {
    cutSceneMap.Ingest(cutScene);
}

commands::CommandPtr CutSceneManager::PlayCutScene(const std::string& key, CutsceneContextPtr context) {
    const Ref<CutScene> cutScene = CutSceneForKey(key);
    if (!cutScene) {
        // The rules engine names cut-scenes that a scene may not hold; the match goes on without it.
        core::Debug::LogWarning("[CutSceneManager] no cutscene registered for key: " + key, &sceneObject());
        return commands::Noop();
    }
    return PlayCutScene(cutScene, std::move(context));
}

commands::CommandPtr CutSceneManager::PlayCutScene(const Ref<CutScene>& cutScene, CutsceneContextPtr context) {
    // The session is asked when the command is built, so a key added later does not stop it.
    // `cutScene` must not be null; the overload by key checks that first.
    if (css && css->ShouldIgnore(*cutScene)) {
        core::EngineLogger::Instance().Log(LogType::Log, "[CutSceneManager] ignoring cutscene:" + cutScene->GetKey());
        return commands::Noop();
    }
    return cutScene->GetCutScene(std::move(context));
}

commands::CommandPtr CutSceneManager::PlayCutScene(const net::ShowCutScene& message) {
    return PlayCutScene(message.CutSceneKey.value_or(""), nullptr);
}

Routine ShowCutSceneCommand::execute() {
    const Ref<CutSceneManager> manager = core::Finder::FindOrThrow<CutSceneManager>();
    const commands::CommandPtr play = manager->PlayCutScene(cutSceneKey, cc);
    while (advance(play)) co_yield play->Current();
}

void ShowCutSceneOnClick::Describe(Type<ShowCutSceneOnClick>& type) {
    type.Base<Component>()
        .Field("cutSceneKey", &ShowCutSceneOnClick::cutSceneKey)
        .Operation("OnClick", static_cast<void (ShowCutSceneOnClick::*)()>(&ShowCutSceneOnClick::OnClick));
}

void ShowCutSceneOnClick::OnStart() {
    const Ref<ClickAndDragInputHandler> handler = GetComponent<ClickAndDragInputHandler>();
    if (handler)
        handler->OnClick().Add(
            this, static_cast<void (ShowCutSceneOnClick::*)(data::EntityPtr)>(&ShowCutSceneOnClick::OnClick));
}

void ShowCutSceneOnClick::OnClick(data::EntityPtr /*clicked*/) {
    OnClick();
}

void ShowCutSceneOnClick::OnClick() {
    // Each click builds a new command without a context, so plays from quick clicks can overlap,
    // each with its own `ShouldContinue`.
    commands::CommandUtil::Execute(std::make_shared<ShowCutSceneCommand>(cutSceneKey, nullptr));
}

}  // namespace kvr::playmat
