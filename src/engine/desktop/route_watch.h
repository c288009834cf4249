#pragma once

#include <atomic>
#include <functional>
#include <string_view>
#include <thread>

#include "engine/device/platform.h"

namespace kvr::engine {

/// Whether the machine has a route out, from the kernel's routing tables as "/proc/net/route" and
/// "/proc/net/ipv6_route" print them: a default route that is up, rejects nothing, and leaves through an interface
/// other than loopback that is up.
NetworkReachability ReachabilityOfRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                         const std::function<bool(std::string_view)>& interfaceIsUp);

/// The machine's reachability now, from its tables and the state of its interfaces.
NetworkReachability ReadReachability();

/// The machine's reachability, kept by a thread that reads the routing tables when the kernel says that they or the
/// interfaces changed, or once a second where the kernel cannot tell, so that reading it costs no more than a load.
class RouteWatch {
public:
    /// Knows the state from the start.
    RouteWatch();
    /// Wakes the thread and joins it.
    ~RouteWatch();
    RouteWatch(const RouteWatch&) = delete;
    RouteWatch& operator=(const RouteWatch&) = delete;

    NetworkReachability Current() const { return state.load(std::memory_order_relaxed); }

private:
    void watch();

    std::atomic<NetworkReachability> state;
    int changes = -1;
    int stop = -1;
    std::thread thread;
};

}  // namespace kvr::engine
