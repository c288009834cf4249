#pragma once

#include <string>

#include "engine/base/ref.h"
#include "net/analytics/analytics_message.h"

namespace kvr::net {

/// Where analytics events are logged.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

    virtual void logAnalyticsMessage(AnalyticsMessagePtr message) = 0;
    virtual bool Enabled() const = 0;
    /// The collector's address.
    virtual std::string URL() const = 0;
    /// The game's name in analytics.
    virtual std::string game() const = 0;
};

/// Drops every message.
class DefaultAnalyticsManager final : public IAnalyticsManager {
public:
    void logAnalyticsMessage(AnalyticsMessagePtr /*message*/) override {}
    bool Enabled() const override { return false; }
    std::string URL() const override { return ""; }
    std::string game() const override { return ""; }
};

/// The app's current analytics manager.
namespace AnalyticsSingleton {

/// The manager is a component, or any other `Tracked` object.
void setAnalytics(engine::Ref<IAnalyticsManager> manager);
/// The default manager until another is set, and again once that one has ended.
IAnalyticsManager& getManager();

}  // namespace AnalyticsSingleton

}  // namespace kvr::net
