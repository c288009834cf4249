#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "commands/base/command.h"
#include "core/ids/id_kinds.h"
#include "data/updates/managed_data_provider.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "net/selection/selection_timers.h"
#include "ui/dialogs/dialog_renderer_view_model.h"
#include "ui/pools/poolable_item.h"

namespace kvr::playmat {

/// A ring that shows a player's remaining time: hidden through a grace period of max(15 s, 0.66 of the wait), then
/// drained from full to empty over the rest. It ends by itself when the wait is over.
class AnimateTimer : public engine::Component {
public:
    static void Describe(engine::Type<AnimateTimer>& type);

    /// Replaces any timer shown, and enables a ring that the scene left disabled. The start is in Unix milliseconds.
    void StartTimer(std::optional<core::TimerID> id, float waitSeconds, std::int64_t startMilliseconds);
    /// Only the timer of that id; two absent ids are the same. The id stays held.
    void EndTimer(const std::optional<core::TimerID>& id);
    /// A timer id is held, from the first start on.
    bool Running() const { return started; }
    const std::optional<core::TimerID>& TimerID() const { return timerID; }
    float Buffer() const { return buffer; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    float WaitTime = 0;
    engine::Ref<engine::Image> timerImage;
    engine::Ref<engine::Animator> timerAnimator;

protected:
    void setVisible(bool visible);

private:
    void despawned(engine::Ref<ui::PoolableItem> item);

    std::optional<core::TimerID> timerID;
    bool started = false;
    /// Counts time while a timer runs.
    bool ticking = false;
    float buffer = 15;
    std::int64_t startTime = 0;
    engine::Ref<ui::PoolableItem> pooledView;
};

/// A ring inside dialogs, shown while at least one open, expanded dialog asks for it.
class OnDemandAnimateTimer : public AnimateTimer {
public:
    static void Describe(engine::Type<OnDemandAnimateTimer>& type);

    /// True to ask for the ring, false to give it back; the count never falls below 0.
    void ToggleTimer(bool ask);
    int ModalsNeedingTimer() const { return modalsNeedingTimer; }

    void OnStart() override;
    void OnEnable() override;

    engine::Ref<engine::CanvasGroup> timerContainer;

private:
    int modalsNeedingTimer = 0;
};

/// Asks the on-demand ring above it for as long as its dialog is open and expanded.
class TimerDemandDialogObserver : public data::ManagedDataObserverOf<ui::DialogRendererViewModel> {
public:
    static void Describe(engine::Type<TimerDemandDialogObserver>& type);

protected:
    void dirtyUpdate() override;

private:
    engine::Ref<OnDemandAnimateTimer> timer;
    bool demandingTimer = false;
};

/// The edition's display of turn timers, on the object of the scene's `PlayerTimerController`.
class ITimerInterface {
public:
    virtual ~ITimerInterface() = default;

    /// Offers a ring to the display.
    virtual bool RegisterTimer(engine::Ref<AnimateTimer> timer) = 0;
    /// The routine may end at once.
    virtual engine::Routine DisplayTimer(std::optional<core::TimerID> timerID, std::optional<core::AccountID> accountID,
                                         int waitSeconds, std::int64_t startMilliseconds) = 0;
    virtual void HideTimer(const std::optional<core::TimerID>& timerID,
                           const std::optional<core::AccountID>& accountID) = 0;
};

/// Hands the server's timers to the timer display beside it.
class PlayerTimerController : public engine::Component {
public:
    static void Describe(engine::Type<PlayerTimerController>& type);

    engine::Routine DisplayTimer(std::optional<core::TimerID> timerID, std::optional<core::AccountID> accountID,
                                 int waitSeconds, std::int64_t startMilliseconds);
    void HideTimer(const std::optional<core::TimerID>& timerID, const std::optional<core::AccountID>& accountID);
    /// Throws `InvalidOperationException` when the object has none.
    const engine::Ref<ITimerInterface>& TimerInterface();

private:
    engine::Ref<ITimerInterface> timerInterface;
};

/// Shows a server's timer from the moment the command runs.
class DisplayTimerCommand final : public commands::Command {
public:
    explicit DisplayTimerCommand(std::shared_ptr<net::DisplayTimer> message) : message(std::move(message)) {}
    /// The command parser's maker.
    static commands::CommandPtr FromMessage(std::shared_ptr<net::DisplayTimer> message);

private:
    engine::Routine execute() override;

    std::shared_ptr<net::DisplayTimer> message;
};

class HideTimerCommand final : public commands::Command {
public:
    explicit HideTimerCommand(std::shared_ptr<net::HideTimer> message) : message(std::move(message)) {}
    /// The command parser's maker.
    static commands::CommandPtr FromMessage(std::shared_ptr<net::HideTimer> message);

private:
    engine::Routine execute() override;

    std::shared_ptr<net::HideTimer> message;
};

/// Sets, clears or flips a bool of the animator beside it; for controls and animation events.
class AnimateBool : public engine::Component {
public:
    static void Describe(engine::Type<AnimateBool>& type);

    void SetOn(std::string name);
    void SetOff(std::string name);
    void Toggle(std::string name);
};

}  // namespace kvr::playmat
