/*
 * Turns a host name into numeric address texts. A literal address is converted at once on the
 * calling thread; other names go to a helper thread, so that a stop request can end the wait
 * although the system call goes on.
 */
#include "engine/network/sockets/resolver.h"

#include "engine/network/c_handle.h"
#include "engine/network/sockets/socket_error.h"

#include <netdb.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace kvr::engine {
namespace {

using Addresses = std::vector<std::string>;

// Gives an empty list on any failure; `ResolveHost` decides what that means. Asking for stream
// sockets keeps an address from being listed once per socket type.
Addresses lookUp(const std::string& host, int flags) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return {};
    const CHandle<addrinfo, freeaddrinfo> release(found);

    Addresses addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        char text[NI_MAXHOST];
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
            addresses.emplace_back(text);
    }
    return addresses;
}

struct PendingLookUp {
    std::mutex mutex;
    // The `_any` variant is needed because only it can wait with a stop token.
    std::condition_variable_any answered;
    std::optional<Addresses> addresses;
};

/// The system's resolver cannot be interrupted, so it runs on a thread that owns all it touches and can be left behind.
Addresses lookUpUnlessStopped(const std::string& host, const std::stop_token& stop) {
    const auto pending = std::make_shared<PendingLookUp>();
    std::thread resolver([pending, host] {
        Addresses addresses = lookUp(host, 0);
        const std::scoped_lock lock(pending->mutex);
        pending->addresses = std::move(addresses);
        pending->answered.notify_one();
    });

    std::unique_lock lock(pending->mutex);
    // False means that stop was requested before an answer came; an answer already present is
    // returned even then.
    if (!pending->answered.wait(lock, stop, [&] { return pending->addresses.has_value(); })) {
        // Destroying a joinable thread would terminate the program. The thread holds its own
        // copies of `pending` and `host`, so it may outlive this call.
        resolver.detach();
        throw MakeSocketException(SocketError::Interrupted, "The look-up of " + host + " was stopped");
    }
    // Joining under the lock cannot deadlock: the resolver released the mutex before this thread
    // could see the addresses.
    resolver.join();
    return *pending->addresses;
}

}  // namespace

Addresses ResolveHost(const std::string& host, std::stop_token stop) {
    if (host.empty()) throw ArgumentNullException("host");
    Addresses addresses = lookUp(host, AI_NUMERICHOST);
    if (addresses.empty()) addresses = lookUpUnlessStopped(host, stop);
    if (addresses.empty()) throw MakeSocketException(SocketError::HostNotFound, "Could not resolve host " + host);
    return addresses;
}

}  // namespace kvr::engine
