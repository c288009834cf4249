/*
 * Keeps a list of notifications from an HTTPS service: a first load fills it, then a polling
 * routine adds what is new. Entries from the load, the poll or a direct hand-in pass through one
 * gate, which rejects those without an id, acknowledges those the predicate picks and drops
 * repeats. The `loading` and `initialized` flags let the first load run once and make reads throw
 * until it has been handled. Requests and routines run on the command executor that the
 * constructor looks up, and the constructor throws without one.
 */
#include "online/notifications/platform_notifications_source.h"

#include <algorithm>

#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "net/json/json.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"

namespace kvr::online {

using net::NotificationPtr;

// With this predicate the list stays empty, since an entry that is acknowledged on arrival is
// never added to it.
PlatformNotificationsSource::PlatformNotificationsSource(std::string notificationURL, std::string client)
    : PlatformNotificationsSource(std::move(notificationURL), ALWAYS_AUTO_ACKNOWLEDGE, std::move(client)) {}

PlatformNotificationsSource::PlatformNotificationsSource(std::string notificationURL, Predicate predicate,
                                                         std::string client)
    : autoAcknowledge(predicate ? std::move(predicate) : NEVER_AUTO_ACKNOWLEDGE),
      executor(core::Finder::FindOrThrow<commands::CommandExecutor>()),
      NotificationURL(std::move(notificationURL)),
      Client(std::move(client)) {}

void PlatformNotificationsSource::Request() {
    // A call during the first load or after it does nothing, so the list is loaded once and one
    // poll is started.
    if (initialized || loading) return;
    loading = true;
    // With no address the empty list is handled at once, which still makes the source initialized:
    // reads work and `Handle` takes entries.
    if (NotificationURL.empty()) return handle({});
    executor->Execute(firstLoad());
}

engine::Routine PlatformNotificationsSource::firstLoad() {
    // Keeps the source alive while the request is under way, since the routine uses its members
    // afterwards. It requires a source owned by a `std::shared_ptr`, such as the connector makes.
    const auto self = shared_from_this();
    const auto request = get("get?client=" + Client);
    co_yield request;
    // A failed load starts the source empty, so that whoever waits for it goes on, and the poll catches up.
    handle(listOf(*request).value_or(std::vector<NotificationPtr>()));
}

const std::vector<NotificationPtr>& PlatformNotificationsSource::All() const {
    if (!initialized) throw engine::InvalidOperationException("Notifications not initialized!");
    return writableAll;
}

void PlatformNotificationsSource::Acknowledge(const NotificationPtr& notice) {
    // The search compares pointers, not ids, so a different object with the same id removes
    // nothing.
    const auto listed = std::ranges::find(All(), notice);
    if (listed == All().end()) return;
    // `notice` may be the very entry that goes.
    const NotificationPtr acknowledged = notice;
    // The entry goes before the service is told, and the outcome of that request is not looked at
    // here. Its id stays in `processedNotifications`, so a poll that still returns it does not
    // bring it back.
    writableAll.erase(listed);
    markDirty();
    if (!NotificationURL.empty() && acknowledged->NotificationID) {
        send("ack?notificationID=" + acknowledged->NotificationID->ToString() + "&client=" + Client);
    }
}

void PlatformNotificationsSource::AcknowledgeAll() {
    if (All().empty()) return;
    writableAll.clear();
    markDirty();
    if (!NotificationURL.empty()) send("ackAll");
}

void PlatformNotificationsSource::Handle(const NotificationPtr& notice) {
    // An entry handed in before the first list has been handled is dropped, not kept for later.
    if (initialized && addNotification(notice)) markDirty();
}

engine::Routine PlatformNotificationsSource::LongPollForNotifications(std::weak_ptr<PlatformNotificationsSource> weak) {
    while (true) {
        // The strong reference lasts for one pass and is released before the wait. The source can
        // thus be destroyed during those seconds, and the next lock fails and ends the routine.
        if (const auto self = weak.lock()) {
            // These conditions are tested again on each pass, so a lost network or token only
            // skips requests until it is back.
            if (self->initialized && !self->loading && core::KVRApplication::NetworkAvailable() &&
                PlatformProvider::HasValidToken() && !self->NotificationURL.empty()) {
                const auto request = self->get("get?client=" + self->Client);
                co_yield request;
                // A failed or unreadable answer counts as an empty list, so that pass changes
                // nothing.
                for (const NotificationPtr& notice : listOf(*request).value_or(std::vector<NotificationPtr>())) {
                    if (self->addNotification(notice)) self->markDirty();
                }
            }
        } else {
            co_return;
        }
        co_yield engine::WaitForRealSeconds{10};
    }
}

std::shared_ptr<net::KvrWebRequestCommand> PlatformNotificationsSource::get(const std::string& path) const {
    return std::make_shared<net::KvrWebRequestCommand>(NotificationURL + path, "GET",
                                                       OnlineTls::RequestOptions(OnlineTls::Token::With));
}

std::optional<std::vector<NotificationPtr>> PlatformNotificationsSource::listOf(
    const net::KvrWebRequestCommand& request) {
    if (request.Status().Failed()) return std::nullopt;
    try {
        return net::JSON::TryDeserialize<std::vector<NotificationPtr>>(request.Response().Text().value_or(""));
    } catch (const engine::Exception& error) {
        engine::Log::Warning(std::string("The platform's notifications do not read: ") + error.what());
        return std::nullopt;
    }
}

void PlatformNotificationsSource::handle(const std::vector<NotificationPtr>& list) {
    for (const NotificationPtr& notice : list) addNotification(notice);
    // Tested before the flag is set, so the poll starts only with the first list. If the executor
    // runs its first pass at once, that pass finds `initialized` false, asks nothing and waits.
    if (!initialized) executor->Execute(LongPollForNotifications(weak_from_this()));
    loading = false;
    // Set before `markDirty` and `postHandle`, so that code reacting to either can call `All`
    // without an exception.
    initialized = true;
    markDirty();
    postHandle(list);
}

bool PlatformNotificationsSource::addNotification(const NotificationPtr& notice) {
    if (!notice) return false;
    if (!notice->NotificationID) {
        engine::Log::Warning("Skipping a platform notification without \"notificationID\"");
        return false;
    }
    // Ids acknowledged here are not remembered, so an entry that the service sends again is
    // acknowledged again.
    if (autoAcknowledge(*notice)) {
        if (!NotificationURL.empty()) {
            send("ack?notificationID=" + notice->NotificationID->ToString() + "&client=" + Client);
        }
        return false;
    }
    // The seen ids are kept apart from the list because acknowledging shrinks the list; `insert`
    // reports false for an id already seen.
    if (!processedNotifications.insert(notice->NotificationID->ToString()).second) return false;
    writableAll.push_back(notice);
    return true;
}

void PlatformNotificationsSource::send(const std::string& path) const {
    if (executor) executor->Execute(get(path));
}

void PlatformNotificationsConnector::Describe(engine::Type<PlatformNotificationsConnector>& type) {
    type.Base<Component>().Named("kvr.core.platform.PlatformNotificationsConnector");
}

void PlatformNotificationsConnector::Connect(net::Notifications& notifications, const std::string& url,
                                             const std::string& client) {
    // Entries stay listed until they are acknowledged explicitly. Making the source sends no
    // request by itself.
    notifications.SetSource(std::make_shared<PlatformNotificationsSource>(
        url, PlatformNotificationsSource::NEVER_AUTO_ACKNOWLEDGE, client));
}

}  // namespace kvr::online
