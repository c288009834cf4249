/*
 * Queues analytics messages and posts them one at a time as JSON. Messages come from callers of
 * the loggers, from the memory watchdog, and from the component's own start and loss of focus.
 * `sendPending` empties the queue once it is long enough or the app loses focus, and each message
 * supplies its own address and body with the manager's help.
 */
#include "app/analytics/analytics_manager.h"

#include <limits>

#include "app/analytics/application_events.h"
#include "app/analytics/performance_events.h"
#include "app/preferences/prefs.h"
#include "commands/blocks/leaves.h"
#include "core/ids/guid.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/network/http/web_request.h"
#include "engine/time/time.h"

namespace kvr::app {

using namespace engine;

namespace {

/// Only so that a collector that never answers holds neither a connection nor the messages behind it for ever.
constexpr float requestSeconds = 30;

}  // namespace

void AnalyticsManager::Describe(Type<AnalyticsManager>& type) {
    type.Base<Component>().Field("analyticsToBundleCount", &AnalyticsManager::analyticsToBundleCount);
}

void AnalyticsManager::LogAnalyticsMessage(net::AnalyticsMessagePtr message) {
    if (const auto manager = core::GameManagers::GetMgr<AnalyticsManager>()) {
        manager->logAnalyticsMessage(std::move(message));
    }
}

void AnalyticsManager::LogMemoryWarningMessage(const commands::MemoryCleanupEvent& cleanup) {
    LogAnalyticsMessage(
        std::make_shared<MemoryWarningAnalyticsEvent>(cleanup.MemoryBefore, cleanup.MemoryAfter, Scenes::ActiveName()));
}

void AnalyticsManager::logAnalyticsMessage(net::AnalyticsMessagePtr message) {
    // Checked before `Enabled`, so a null message throws even with analytics off.
    if (!message) throw ArgumentNullException("message");
    if (!Enabled()) return;
    pendingAnalyticsMessages.push_back(std::move(message));
    // With the default of 1 each message starts a send at once; with 5, an empty queue holds four
    // until the fifth comes.
    if (std::ssize(pendingAnalyticsMessages) >= analyticsToBundleCount) StartRoutine(sendPending());
}

bool AnalyticsManager::Enabled() const {
    return Prefs::Get().AnalyticsEnabled.Get();
}

std::string AnalyticsManager::URL() const {
    return Prefs::Get().AnalyticsURL.Get().value_or("");
}

std::string AnalyticsManager::game() const {
    return Prefs::Get().AnalyticsGame.Get().value_or("");
}

const std::string& AnalyticsManager::SessionID() {
    // Made on the first call and kept, so later calls return the same id.
    if (sessionID.empty()) sessionID = core::Guid::NewGuid().ToString();
    return sessionID;
}

commands::CommandPtr AnalyticsManager::HandleBlockingApplicationQuit() {
    return commands::Noop();
}

void AnalyticsManager::OnCreate() {
    // Without a watchdog at this moment, memory warnings are not logged.
    if (const auto watchdog = core::Finder::TryFind<commands::MemoryWatchdog>()) {
        watchdog->OnPostMemoryWarning.Add(this, &LogMemoryWarningMessage);
    }
}

void AnalyticsManager::OnStart() {
    // Put straight into the queue, without a send: it leaves with the next one. If it is alone
    // there, the first message logged makes two, and the start goes first.
    pendingAnalyticsMessages.push_back(
        std::make_shared<AnalyticsApplicationStart>(Value::Map{{"timestamp", Time::LocalMilliseconds()}}));
}

void AnalyticsManager::OnApplicationFocus(bool focused) {
    // Each loss of focus queues an end event, so one run of the app can send several. The send
    // does not wait for the bundle count.
    if (focused || !Enabled()) return;
    pendingAnalyticsMessages.push_back(std::make_shared<AnalyticsApplicationEnd>());
    StartRoutine(sendPending());
}

Routine AnalyticsManager::sendPending() {
    // The whole queue is taken before the first wait. Messages logged meanwhile land in a fresh
    // queue, so a second `sendPending` can run beside this one without sending anything twice or
    // upsetting this loop.
    for (const auto& message : std::exchange(pendingAnalyticsMessages, {})) {
        const auto request = std::make_shared<WebRequest>(message->url(*this), "POST");
        request->uploadHandler = UploadHandler{message->body(*this), "application/json"};
        co_yield SendWithin(request, requestSeconds, std::numeric_limits<std::int64_t>::max());
        co_yield NextFrame;
    }
}

}  // namespace kvr::app
