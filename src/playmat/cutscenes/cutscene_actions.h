#pragma once

#include <string>

#include "commands/failures/interruption.h"
#include "playmat/camera/environment_camera.h"
#include "playmat/cutscenes/cutscene.h"
#include "playmat/hud/effect_commands.h"

namespace kvr::playmat {

/// Moves the environment camera to a pose.
class CutSceneCameraAction : public CutSceneAction {
public:
    static void Describe(engine::Type<CutSceneCameraAction>& type);
    commands::CommandPtr Play() override;
    std::string ToString() const override { return "Move Camera to:" + cameraID; }

    std::string cameraID;
};

/// Lets the player drag the camera or not; letting them first takes the camera back to the free environment.
class CutSceneCameraDrag : public CutSceneAction {
public:
    static void Describe(engine::Type<CutSceneCameraDrag>& type);
    commands::CommandPtr Play() override;
    std::string ToString() const override;

    bool dragEnabled = false;
};

/// Remembers the camera's pose under "default".
class CutSceneSaveCameraAction : public CutSceneAction {
public:
    commands::CommandPtr Play() override;
    std::string ToString() const override { return "Remember Camera"; }
};

/// Takes the camera back to the pose remembered under "default".
class CutSceneLoadCameraAction : public CutSceneAction {
public:
    commands::CommandPtr Play() override;
    std::string ToString() const override { return "Load Camera"; }
};

/// Raises a signal on the cut-scenes' signal view.
class CutSceneEmitSignal : public CutSceneAction {
public:
    static void Describe(engine::Type<CutSceneEmitSignal>& type);
    commands::CommandPtr Play() override;
    std::string ToString() const override { return "Emit Signal: " + signal; }

    std::string signal;
};

/// Waits for a signal on the cut-scenes' signal view; one raised before the wait begins is not seen.
class CutSceneWaitForSignal : public CutSceneAction {
public:
    static void Describe(engine::Type<CutSceneWaitForSignal>& type);
    commands::CommandPtr Play() override;
    std::string ToString() const override { return "Wait For Signal: " + signalName; }

    std::string signalName;
};

/// Plays another cut-scene to its end, sharing this play's context.
class CutScenePlayCutscene : public CutSceneAction {
public:
    static void Describe(engine::Type<CutScenePlayCutscene>& type);
    commands::CommandPtr Play(CutsceneContextPtr context) override;
    std::string ToString() const override { return "Play Cutscene:" + cutSceneKey; }

    std::string cutSceneKey;
};

/// Sets an animator parameter of a highlight view, and may wait for the view's "Unblock".
class CutScenePlayAnimation : public CutSceneAction {
public:
    static void Describe(engine::Type<CutScenePlayAnimation>& type);
    /// Without a view of the key, it completes at once.
    commands::CommandPtr Play() override;
    std::string ToString() const override { return "Play Animation " + viewKey + " " + param.ToString(); }

    std::string viewKey;
    AnimationParameter param;
    bool blockOnAnimation = false;
};

/// Spawns the effect of a key from the first of the highlight renderer's helpers that holds it, and may wait for its
/// "Unblock". A key that no helper holds is logged and skipped.
class CutScenePlayFX : public CutSceneAction {
public:
    static void Describe(engine::Type<CutScenePlayFX>& type);
    commands::CommandPtr Play() override;
    std::string ToString() const override { return "Play FX" + viewKey; }

    std::string viewKey;
    bool blockOnAnimation = false;
};

/// Shows or hides a highlight and lets it answer the player's interaction or not; with an end signal, a shown
/// highlight is taken back once that signal comes, long after the action has completed.
class CutSceneSetHighlight : public CutSceneAction {
public:
    static void Describe(engine::Type<CutSceneSetHighlight>& type);
    commands::CommandPtr Play() override;
    std::string ToString() const override;

    std::string fxName;
    bool isVisible = false;
    bool respondToInteraction = false;
    std::string EndSignal;
};

/// Sets or clears a hint on pieces; with an end signal, hints that were set are cleared once that signal comes,
/// interrupting the setting if it is still going on.
class CutSceneSetHints : public CutSceneAction {
public:
    static void Describe(engine::Type<CutSceneSetHints>& type);
    commands::CommandPtr Play() override;

    std::string hintFlavor;
    std::string hintStrength;
    bool hintValue = false;
    /// Seconds of game time between two pieces.
    float stagger = 0.3F;
    std::string EndSignal;

protected:
    virtual engine::Routine setUnitHints(bool value) = 0;
    virtual void setHint(const data::EntityPtr& entity, bool value);

private:
    static engine::Routine clearOnSignal(engine::Ref<CutSceneSetHints> self, engine::Ref<boardview::ZindleView> signals,
                                         std::shared_ptr<commands::InterruptableCommand> setting);
};

/// Hints the piles named by their paths, one after another; a path that names no pile is passed over.
class CutSceneSetHintsOnUnits : public CutSceneSetHints {
public:
    static void Describe(engine::Type<CutSceneSetHintsOnUnits>& type);
    std::string ToString() const override;

    std::vector<std::string> unitPaths;

protected:
    engine::Routine setUnitHints(bool value) override;
};

/// A pile that the player must tap, the signal that counts it as done, and the cut-scene that a tap plays.
struct CutSceneUnitData {
    static void Describe(engine::Type<CutSceneUnitData>& type);

    std::string unitPath;
    std::string waitForSignal;
    std::string cutSceneKey;
};

/// Makes each listed pile's view play its cut-scene when tapped, until every listed signal has been raised once.
/// Every entry must name a pile that has a view; otherwise the action fails when it plays.
class CutSceneRequireInteractionWithUnits : public CutSceneAction {
public:
    static void Describe(engine::Type<CutSceneRequireInteractionWithUnits>& type);
    commands::CommandPtr Play() override;
    std::string ToString() const override;

    std::vector<CutSceneUnitData> interactions;
};

/// A viewport point in front of the camera and strictly inside the view: on an edge is outside.
bool StrictlyInView(engine::Vector3 viewportPoint);

/// Raises its signal on every camera update while its own position is inside the view.
class EmitSignalWhenVisible : public engine::Component {
public:
    static void Describe(engine::Type<EmitSignalWhenVisible>& type);

    void OnStart() override;

    std::string signal;

private:
    void cameraUpdated();

    engine::Ref<CameraUpdateManager> cameraUpdates;
    engine::Ref<CutSceneManager> cutScenes;
};

}  // namespace kvr::playmat
