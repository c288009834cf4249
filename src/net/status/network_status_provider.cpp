#include "net/status/network_status_provider.h"

namespace kvr::net {

using namespace engine;

void NetworkStatusProvider::SetSource(std::shared_ptr<INetworkStatusSource> value) {
    if (!value) throw ArgumentNullException("source");
    if (source) throw InvalidOperationException("Source is already set");
    source = std::move(value);
}

NetworkHealth NetworkStatusProvider::Health() const {
    if (!Initialized()) throw InvalidOperationException("NetworkStatusProvider not initialized!");
    return source->Health();
}

std::uint64_t NetworkStatusProvider::Version() {
    if (!source) throw InvalidOperationException("NetworkStatusProvider not initialized!");
    return source->Version();
}

}  // namespace kvr::net
