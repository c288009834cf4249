/*
 * Keeps the current analytics manager and a fallback together in one global holder.
 */
#include "net/analytics/analytics_singleton.h"

#include "engine/base/global.h"

namespace kvr::net::AnalyticsSingleton {

namespace {

struct Holder {
    engine::Ref<IAnalyticsManager> manager;
    DefaultAnalyticsManager fallback;
};

}  // namespace

void setAnalytics(engine::Ref<IAnalyticsManager> manager) {
    engine::Global<Holder>::Get().manager = std::move(manager);
}

IAnalyticsManager& getManager() {
    Holder& holder = engine::Global<Holder>::Get();
    // The reference is tested at every call, so callers need no null check of their own.
    return holder.manager ? *holder.manager : holder.fallback;
}

}  // namespace kvr::net::AnalyticsSingleton
