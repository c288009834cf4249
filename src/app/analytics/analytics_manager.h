#pragma once

#include <string>
#include <vector>

#include "commands/application/exit_application_control.h"
#include "commands/application/memory_watchdog.h"
#include "core/services/game_managers.h"
#include "engine/scene/component.h"
#include "net/analytics/analytics_singleton.h"

namespace kvr::app {

/// Queues analytics events and posts each to the collector. A failure is neither logged nor retried, and nothing here
/// holds up the app, its quit included.
class AnalyticsManager final : public engine::Component,
                               public net::IAnalyticsManager,
                               public commands::IBlockingApplicationQuitHandler,
                               public core::IGameManager {
public:
    static void Describe(engine::Type<AnalyticsManager>& type);

    /// Both log through the manager of `GameManagers`, and drop the event while the app is quitting.
    static void LogAnalyticsMessage(net::AnalyticsMessagePtr message);
    static void LogMemoryWarningMessage(const commands::MemoryCleanupEvent& cleanup);

    void logAnalyticsMessage(net::AnalyticsMessagePtr message) override;
    /// The setting `AnalyticsEnabled`, not the component's own switch.
    bool Enabled() const override;
    std::string URL() const override;
    std::string game() const override;
    const std::string& SessionID();

    commands::CommandPtr HandleBlockingApplicationQuit() override;

    void OnCreate() override;
    void OnStart() override;
    void OnApplicationFocus(bool focused) override;

    /// The length of the queue that starts a send.
    int analyticsToBundleCount = 1;

private:
    engine::Routine sendPending();

    std::vector<net::AnalyticsMessagePtr> pendingAnalyticsMessages;
    std::string sessionID;
};

}  // namespace kvr::app
