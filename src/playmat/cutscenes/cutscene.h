#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "boardview/views/zindle_view.h"
#include "commands/base/command.h"
#include "data/entities/entity_component.h"
#include "data/lookup/local_data_manager.h"
#include "engine/base/exceptions.h"
#include "net/records/client_actions.h"

namespace kvr::playmat {

class CutSceneCommand;

/// What the commands of one play of a cut-scene share, and the cut-scenes that it plays in turn.
class CutsceneContext {
public:
    static constexpr const char* Sequence = "sequence";

    CutsceneContext() = default;
    CutsceneContext(const std::string& key, std::any value, bool shouldContinue)
        : ShouldContinue(shouldContinue), Parameters{{key, std::move(value)}} {}

    /// None when the parameter is of another type; throws `KeyNotFoundException` for a key that is not there.
    template <class T>
    std::optional<T> Get(const std::string& key) const {
        const auto found = Parameters.find(key);
        if (found == Parameters.end()) throw engine::KeyNotFoundException("No cut-scene parameter " + key);
        if (const T* value = std::any_cast<T>(&found->second)) return *value;
        return std::nullopt;
    }

    /// Once false after an action, the rest of the cut-scene is skipped.
    bool ShouldContinue = true;
    std::map<std::string, std::any> Parameters;
};

using CutsceneContextPtr = std::shared_ptr<CutsceneContext>;

/// One step of a cut-scene, placed on the cut-scene's object in the order in which the steps run.
class CutSceneAction : public engine::Component {
public:
    static void Describe(engine::Type<CutSceneAction>& type);

    std::shared_ptr<CutSceneCommand> GetCommand() { return GetCommand(nullptr); }
    virtual std::shared_ptr<CutSceneCommand> GetCommand(CutsceneContextPtr context);
    /// The work of the step; none in the base.
    virtual commands::CommandPtr Play() { return nullptr; }
    virtual commands::CommandPtr Play(CutsceneContextPtr /*context*/) { return Play(); }
    /// The step's line in the cut-scene's text.
    virtual std::string ToString() const;

    /// Seconds of game time before the step plays.
    float initialDelay = 0;
    /// Seconds of game time after its work has completed.
    float postDelay = 0;
    /// Whether the cut-scene waits for this step before the next.
    bool wait = true;
};

/// Plays one action within its delays. A scene unload stops the wait for the action's work, not the work itself.
class CutSceneCommand final : public commands::Command {
public:
    CutSceneCommand(engine::Ref<CutSceneAction> action, CutsceneContextPtr context);

    const CutsceneContextPtr& cc() const { return context; }
    void SetCc(CutsceneContextPtr value) { context = std::move(value); }
    bool SkipToEnd() const { return skipToEnd; }

    std::string ToString() const override;

private:
    engine::Routine execute() override;
    static engine::Routine play(std::shared_ptr<CutSceneCommand> self);

    engine::Ref<CutSceneAction> action;
    CutsceneContextPtr context;
    bool skipToEnd = false;
    engine::Subscription sceneUnloads;
};

/// The commands of one play, one after another; a cleared `ShouldContinue` ends it after the command that cleared it.
class CutSceneExecuteSerial final : public commands::Command {
public:
    explicit CutSceneExecuteSerial(std::vector<std::shared_ptr<CutSceneCommand>> commands)
        : commands(std::move(commands)) {}

private:
    engine::Routine execute() override;

    std::vector<std::shared_ptr<CutSceneCommand>> commands;
};

/// A scripted sequence authored in the scene: its steps are the cut-scene actions on the same object.
class CutScene : public engine::Component {
public:
    static void Describe(engine::Type<CutScene>& type);

    const std::string& GetKey() const { return key; }
    /// A fresh play, whose commands share the context; without one, a new empty context.
    commands::CommandPtr GetCutScene(CutsceneContextPtr context);
    /// The text of each present action, one per line.
    std::string ToString() const;
    const std::vector<engine::Ref<CutSceneAction>>& Actions() const { return actions; }

    void OnStart() override;

    std::string key;

private:
    std::vector<engine::Ref<CutSceneAction>> actions;
};

/// The keys of the cut-scenes that are not to be played again.
class CutSceneSession : public engine::Component {
public:
    static void Describe(engine::Type<CutSceneSession>& type);

    void Add(const CutScene& cutScene) { ignoredScenes.insert(cutScene.GetKey()); }
    bool ShouldIgnore(const CutScene& cutScene) const { return ignoredScenes.contains(cutScene.GetKey()); }

    std::set<std::string> ignoredScenes;
};

/// The scene's cut-scenes by key, and the view on which they raise and await their signals.
class CutSceneManager : public engine::Component {
public:
    static void Describe(engine::Type<CutSceneManager>& type);

    void OnCreate() override;

    /// A later cut-scene of the same key replaces the earlier one.
    void AddCutScene(const engine::Ref<CutScene>& cutScene);
    /// The command plays the cut-scene; it does nothing for an unregistered key, which is logged, or an ignored one.
    commands::CommandPtr PlayCutScene(const std::string& key, CutsceneContextPtr context);
    commands::CommandPtr PlayCutScene(const engine::Ref<CutScene>& cutScene, CutsceneContextPtr context);
    commands::CommandPtr PlayCutScene(const net::ShowCutScene& message);
    engine::Ref<CutScene> CutSceneForKey(const std::string& key) const { return cutSceneMap.Get(key); }
    bool HasCutScene(const std::string& key) const { return static_cast<bool>(cutSceneMap.Get(key)); }
    const engine::Ref<CutSceneSession>& Session() const { return css; }

    engine::Ref<boardview::ZindleView> vv;

private:
    data::LocalDataManager<std::string, engine::Ref<CutScene>> cutSceneMap;
    engine::Ref<CutSceneSession> css;
};

/// Plays a cut-scene by key to its end: the server's `ShowCutScene`, a click, or another cut-scene.
class ShowCutSceneCommand final : public commands::Command {
public:
    ShowCutSceneCommand(std::string key, CutsceneContextPtr context)
        : cutSceneKey(std::move(key)), cc(std::move(context)) {}
    explicit ShowCutSceneCommand(std::shared_ptr<net::ShowCutScene> message)
        : cutSceneKey(message ? message->CutSceneKey.value_or("") : "") {}

    const std::string& CutSceneKey() const { return cutSceneKey; }

private:
    engine::Routine execute() override;

    std::string cutSceneKey;
    CutsceneContextPtr cc;
};

/// Plays a cut-scene each time its piece view is clicked, through the click handler on its own object.
class ShowCutSceneOnClick : public engine::Component {
public:
    static void Describe(engine::Type<ShowCutSceneOnClick>& type);

    /// Starts the cut-scene beside other work, without waiting for it.
    void OnClick();
    void OnClick(data::EntityPtr clicked);

    void OnStart() override;

    std::string cutSceneKey;
};

}  // namespace kvr::playmat
