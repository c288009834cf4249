#pragma once

#include <chrono>
#include <string>

#include "engine/network/tls/tls_options.h"
#include "net/analytics/analytics_singleton.h"

namespace kvr::rules {

/// Sends each analytics message at once, as a form post that blocks its caller until the collector answers, for
/// code that runs a match outside the frame loop. Any thread; never the main one. A failure is logged, not retried.
class ServerAnalyticsManager final : public net::IAnalyticsManager {
public:
    ServerAnalyticsManager(std::string analyticsURL, std::string game)
        : analyticsURL(std::move(analyticsURL)), gameName(std::move(game)) {}

    void logAnalyticsMessage(net::AnalyticsMessagePtr message) override;
    bool Enabled() const override { return true; }
    std::string URL() const override { return analyticsURL; }
    std::string game() const override { return gameName; }

    /// Whom an HTTPS collector is trusted by.
    engine::TlsOptions Tls;
    /// How long a post may stand still before it is given up, as the other posts are.
    std::chrono::milliseconds Timeout = std::chrono::seconds(30);

private:
    std::string analyticsURL;
    std::string gameName;
};

}  // namespace kvr::rules
