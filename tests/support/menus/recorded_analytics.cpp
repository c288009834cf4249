/*
 * Turns a message's body back into the JSON that it carries, so that a test can look up what was
 * logged by event name.
 */
#include "support/menus/recorded_analytics.h"

#include "engine/base/exceptions.h"

namespace kvr::testing {

engine::Value DecodedAnalytics(net::IAnalyticsMessage& message, const net::IAnalyticsManager& manager) {
    const std::string body = message.body(manager);
    // Plain JSON is tried first, since unescaping it would turn a "+" inside its strings into a
    // space.
    try {
        return engine::Value::FromJson(body);
    } catch (const engine::FormatException&) {
        // A form's fields come escaped.
    }
    std::string text;
    for (std::size_t at = 0; at < body.size(); ++at) {
        // "%7B" gives "{", while a "%" among the last two characters has too few digits after it
        // and is kept.
        if (body[at] == '%' && at + 2 < body.size()) {
            text += static_cast<char>(std::stoi(body.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else {
            text += body[at] == '+' ? ' ' : body[at];
        }
    }
    return engine::Value::FromJson(text);
}

std::vector<engine::Value> RecordedAnalytics::Named(const std::string& eventName) const {
    std::vector<engine::Value> found;
    for (const engine::Value& event : events) {
        if (event["eventName"] == engine::Value(eventName)) found.push_back(event);
    }
    return found;
}

}  // namespace kvr::testing
