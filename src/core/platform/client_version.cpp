/*
 * Keeps the identifying headers in one global map, and reads and writes the version and the client
 * name as entries of it. A value set here therefore shows in `defaultHeaders()` at once, and the
 * reverse.
 */
#include "core/platform/client_version.h"

#include "engine/base/global.h"
#include "engine/device/application.h"

namespace kvr::core::ClientVersion {
namespace {

constexpr const char* versionHeader = "X-Client-Version";
constexpr const char* clientHeader = "X-Client";

struct Identity {
    engine::OrderedMap<std::string, std::string> headers{
        {"X-Client-Platform", engine::Application::PlatformName()},
        {versionHeader, "0.0.0.0"},
        {clientHeader, "unknown"},
    };
};

}  // namespace

std::string Version() {
    // Relies on the entry that `Identity` starts with, so code that edits the map must not remove
    // it.
    return defaultHeaders().at(versionHeader);
}

void SetVersion(std::string version) {
    defaultHeaders().insert_or_assign(versionHeader, std::move(version));
}

std::string Client() {
    return defaultHeaders().at(clientHeader);
}

void SetClient(std::string client) {
    defaultHeaders().insert_or_assign(clientHeader, std::move(client));
}

engine::OrderedMap<std::string, std::string>& defaultHeaders() {
    return engine::Global<Identity>::Get().headers;
}

}  // namespace kvr::core::ClientVersion
