#include "engine/desktop/route_watch.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace kvr::engine {
namespace {

constexpr int RefreshMilliseconds = 1000;
/// Where the kernel tells of changes, the tables are read again only in case a notification was lost.
constexpr int RefreshMillisecondsWhenTold = 30'000;
// From the kernel's route.h, which user space does not see.
constexpr unsigned long RouteUp = 0x0001;
constexpr unsigned long RouteRejects = 0x0200;

bool leavesTheMachine(std::string_view interface, unsigned long flags,
                      const std::function<bool(std::string_view)>& interfaceIsUp) {
    return (flags & RouteUp) != 0 && (flags & RouteRejects) == 0 && interface != "lo" && interfaceIsUp(interface);
}

// "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", in hexadecimal, after a line of titles.
bool hasIpv4DefaultRoute(std::string_view table, const std::function<bool(std::string_view)>& interfaceIsUp) {
    std::istringstream lines{std::string(table)};
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string interface, destination, gateway, flags, references, use, metric, mask;
        if (!(fields >> interface >> destination >> gateway >> flags >> references >> use >> metric >> mask)) continue;
        if (destination != "00000000" || mask != "00000000") continue;
        if (leavesTheMachine(interface, std::stoul(flags, nullptr, 16), interfaceIsUp)) return true;
    }
    return false;
}

// "Destination PrefixLength Source PrefixLength NextHop Metric RefCnt Use Flags Iface", without titles.
bool hasIpv6DefaultRoute(std::string_view table, const std::function<bool(std::string_view)>& interfaceIsUp) {
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, length, source, sourceLength, nextHop, metric, references, use, flags, interface;
        if (!(fields >> destination >> length >> source >> sourceLength >> nextHop >> metric >> references >> use >>
              flags >> interface))
            continue;
        if (length != "00" || destination.find_first_not_of('0') != std::string::npos) continue;
        if (leavesTheMachine(interface, std::stoul(flags, nullptr, 16), interfaceIsUp)) return true;
    }
    return false;
}

std::string readText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// "unknown" is what a tunnel or a driver that tracks no carrier reports while it works.
bool interfaceIsUp(std::string_view interface) {
    if (interface.find('/') != std::string_view::npos || interface.starts_with('.')) return false;
    std::string state = readText("/sys/class/net/" + std::string(interface) + "/operstate");
    while (!state.empty() && state.back() == '\n') state.pop_back();
    return state == "up" || state == "unknown";
}

// A socket on which the kernel tells of changed links, addresses and routes; -1 where it may not be opened, and
// then the state is read once a second.
int openChanges() {
    const int socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (socket < 0) return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_IFADDR | RTMGRP_IPV6_ROUTE;
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

void drain(int socket) {
    std::array<char, 8192> buffer;
    while (recv(socket, buffer.data(), buffer.size(), 0) > 0) {
    }
}

}  // namespace

NetworkReachability ReachabilityOfRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                         const std::function<bool(std::string_view)>& interfaceIsUp) {
    // Without the tables, as in a sandbox, the machine counts as online: a request that cannot get out reports that.
    if (ipv4Routes.empty()) return NetworkReachability::LocalNetwork;
    try {
        if (hasIpv4DefaultRoute(ipv4Routes, interfaceIsUp) || hasIpv6DefaultRoute(ipv6Routes, interfaceIsUp))
            return NetworkReachability::LocalNetwork;
    } catch (const std::logic_error&) {
        // Nor is a table of another layout read as offline.
        return NetworkReachability::LocalNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability ReadReachability() {
    return ReachabilityOfRoutes(readText("/proc/net/route"), readText("/proc/net/ipv6_route"), interfaceIsUp);
}

// Without a way to wake the thread it could not be joined, so then the state stays as it was at launch.
RouteWatch::RouteWatch() : state(ReadReachability()), changes(openChanges()), stop(eventfd(0, EFD_CLOEXEC)) {
    if (stop >= 0) thread = std::thread([this] { watch(); });
}

RouteWatch::~RouteWatch() {
    if (thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(stop, &one, sizeof one);
        thread.join();
    }
    if (changes >= 0) close(changes);
    if (stop >= 0) close(stop);
}

void RouteWatch::watch() {
    std::array<pollfd, 2> waited{pollfd{.fd = stop, .events = POLLIN, .revents = 0},
                                 pollfd{.fd = changes, .events = POLLIN, .revents = 0}};
    const int timeout = changes >= 0 ? RefreshMillisecondsWhenTold : RefreshMilliseconds;
    for (;;) {
        if (poll(waited.data(), waited.size(), timeout) < 0 && errno != EINTR) return;
        if (waited[0].revents != 0) return;
        if (waited[1].revents != 0) drain(changes);
        state.store(ReadReachability(), std::memory_order_relaxed);
    }
}

}  // namespace kvr::engine
