#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/value.h"

namespace kvr::net {

class IAnalyticsManager;

/// One analytics event: the address that it goes to, and the text that it sends.
class IAnalyticsMessage {
public:
    virtual ~IAnalyticsMessage() = default;

    virtual std::string url(const IAnalyticsManager& manager) const = 0;
    /// Asked once, as the message is sent: it adds its closing keys to the message's own map.
    virtual std::string body(const IAnalyticsManager& manager) = 0;

    static std::string EncodeTo64(std::string_view text);
};

using AnalyticsMessagePtr = std::shared_ptr<IAnalyticsMessage>;

/// A map of values, sent as a JSON object that ends with "eventName" and "game". Without a map the body is empty.
class BaseAnalyticsMessage : public IAnalyticsMessage {
public:
    BaseAnalyticsMessage(std::string eventName, std::optional<engine::Value::Map> data);

    std::string url(const IAnalyticsManager& manager) const override;
    /// Throws `ArgumentException` when the map already holds a closing key.
    std::string body(const IAnalyticsManager& manager) override;

    std::string eventName;
    std::optional<engine::Value::Map> data;
};

/// The base of the client's own events, which also carry "deviceId".
class ClientAnalyticsMessage : public BaseAnalyticsMessage {
public:
    using BaseAnalyticsMessage::BaseAnalyticsMessage;

    std::string body(const IAnalyticsManager& manager) override;
};

}  // namespace kvr::net
