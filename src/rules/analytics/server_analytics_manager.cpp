/*
 * Posts one analytics message to the collector, waits for the whole reply and turns failures into
 * a log line. A null message, a failed fetch and an error status all reach the same handler, so
 * callers get no sign that a post was lost.
 */
#include "rules/analytics/server_analytics_manager.h"

#include "core/logging/debug.h"
#include "engine/network/http/http_response.h"
#include "net/analytics/analytics_message.h"

namespace kvr::rules {

void ServerAnalyticsManager::logAnalyticsMessage(net::AnalyticsMessagePtr message) {
    try {
        if (!message) throw engine::ArgumentNullException("message");
        engine::HttpRequest request{
            .url = message->url(*this),
            .method = "POST",
            .uploadHandler = engine::UploadHandler{message->body(*this), "application/x-www-form-urlencoded"},
            .timeout = Timeout,
            .tls = Tls};
        engine::HttpResponse response = engine::HttpResponse::Fetch(std::move(request));
        const int status = response.Head().status;
        response.ReadToEnd();
        // Any status below 400 passes as success, 302 as well as 200.
        if (status >= 400) throw engine::WebException(response.Head().StatusLine());
    } catch (...) {
        core::Debug::LogError("We caught an exception when attempting to write out ServerAnalyticsManager " +
                              engine::MessageOf(std::current_exception()));
    }
}

}  // namespace kvr::rules
