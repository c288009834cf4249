#pragma once

#include "net/analytics/analytics_message.h"

namespace kvr::app {

/// An event that begins with "game", "clientOccurred", "eventName" and "environment", and travels as URL-escaped JSON.
class StandardAnalyticsMessage : public net::IAnalyticsMessage {
public:
    /// Appends; a key that is there already throws `ArgumentException`.
    void updateData(const engine::Value::Map& more);

    std::string url(const net::IAnalyticsManager& manager) const override;
    std::string body(const net::IAnalyticsManager& manager) override;

protected:
    StandardAnalyticsMessage(const std::string& eventName, const engine::Value::Map& values, const std::string& game);

private:
    engine::Value::Map data;
};

}  // namespace kvr::app
