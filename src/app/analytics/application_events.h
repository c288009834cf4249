#pragma once

#include "net/analytics/analytics_message.h"

namespace kvr::app {

/// The launch, with the facts of the device after the given values.
class AnalyticsApplicationStart final : public net::IAnalyticsMessage {
public:
    explicit AnalyticsApplicationStart(engine::Value::Map data) : data(std::move(data)) {}

    std::string url(const net::IAnalyticsManager& manager) const override;
    std::string body(const net::IAnalyticsManager& manager) override;

private:
    engine::Value::Map data;
};

/// A loss of focus, with the facts of the device and the length of the session so far.
class AnalyticsApplicationEnd final : public net::IAnalyticsMessage {
public:
    std::string url(const net::IAnalyticsManager& manager) const override;
    std::string body(const net::IAnalyticsManager& manager) override;

private:
    engine::Value::Map data;
};

}  // namespace kvr::app
