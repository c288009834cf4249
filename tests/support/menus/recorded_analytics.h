#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/value.h"
#include "net/analytics/analytics_message.h"
#include "net/analytics/analytics_singleton.h"

namespace kvr::testing {

/// The event's JSON, from its body, which may come URL-escaped.
engine::Value DecodedAnalytics(net::IAnalyticsMessage& message, const net::IAnalyticsManager& manager);

/// An analytics manager that keeps each event it is given, decoded, in place of sending it. Set it with
/// `AnalyticsSingleton::setAnalytics`; it stands until it ends.
struct RecordedAnalytics final : engine::Tracked, net::IAnalyticsManager {
    void logAnalyticsMessage(net::AnalyticsMessagePtr message) override {
        events.push_back(DecodedAnalytics(*message, *this));
    }
    bool Enabled() const override { return true; }
    std::string URL() const override { return ""; }
    std::string game() const override { return ""; }

    /// The events of this name, in the order given.
    std::vector<engine::Value> Named(const std::string& eventName) const;

    std::vector<engine::Value> events;
};

}  // namespace kvr::testing
