/*
 * Writes IPv4 and IPv6 route tables as text, in the layout of Linux's /proc/net files, and checks
 * what ReachabilityOfRoutes concludes from them. A lambda answers which interfaces are up, so the
 * result does not depend on the machine's own network.
 */
#include <gtest/gtest.h>

#include "engine/desktop/route_watch.h"

namespace kvr::engine {
namespace {

constexpr std::string_view Titles =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// The destination is not zero, so this row leads to a subnet and is no default route.
constexpr std::string_view LocalOnly = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// Its zero destination and prefix make this row look like a default route, but it rejects and
// belongs to loopback, so it must not count.
constexpr std::string_view Ipv6LoopbackRejects =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "ffffffff 00000001 00000000 00200200       lo\n";

// A zero destination with a zero mask is what makes the route a default one. The flags are hex
// bits: 0003 is up (1) and gateway (2), 0002 lacks up, and 0201 is up but rejects (200).
std::string ipv4Default(std::string_view interface, std::string_view flags) {
    return std::string(interface) + "\t00000000\t010200C0\t" + std::string(flags) + "\t0\t0\t0\t00000000\t0\t0\t0\n";
}

std::string ipv6Default(std::string_view interface) {
    return "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
           "00000400 00000002 00000000 00000003     " +
           std::string(interface) + "\n";
}

TEST(RouteWatch, ADefaultRouteOutThroughAnInterfaceThatIsUpReachesTheNetwork) {
    struct Case {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        NetworkReachability expected;
    };
    const std::string titles(Titles);
    // The last two cases set the rule for doubt: empty tables or flags that are not hex count as a
    // reachable network, not as none.
    const Case cases[] = {
        {"a default gateway", titles + std::string(LocalOnly) + ipv4Default("eth0", "0003"), "",
         NetworkReachability::LocalNetwork},
        {"only the local subnet", titles + std::string(LocalOnly), std::string(Ipv6LoopbackRejects),
         NetworkReachability::NotReachable},
        {"a default route that is not up", titles + ipv4Default("eth0", "0002"), "", NetworkReachability::NotReachable},
        {"a default route that rejects", titles + ipv4Default("eth0", "0201"), "", NetworkReachability::NotReachable},
        {"a default route through a downed interface", titles + ipv4Default("wlan0", "0003"), "",
         NetworkReachability::NotReachable},
        {"a default route through loopback", titles + ipv4Default("lo", "0003"), "", NetworkReachability::NotReachable},
        {"an IPv6 default route alone", titles, std::string(Ipv6LoopbackRejects) + ipv6Default("eth0"),
         NetworkReachability::LocalNetwork},
        {"no tables to read", "", "", NetworkReachability::LocalNetwork},
        {"a table of another layout", titles + ipv4Default("eth0", "up"), "", NetworkReachability::LocalNetwork},
    };
    const auto interfaceIsUp = [](std::string_view interface) { return interface != "wlan0"; };
    for (const Case& each : cases)
        EXPECT_EQ(ReachabilityOfRoutes(each.ipv4, each.ipv6, interfaceIsUp), each.expected) << each.name;
}

}  // namespace
}  // namespace kvr::engine
