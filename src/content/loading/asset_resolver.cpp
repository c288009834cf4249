/*
 * Keeps the resolvers in one shared registry, at most one for each priority, and finds the one for
 * a name by asking them from the highest priority down.
 */
#include "content/loading/asset_resolver.h"

#include <map>

#include "engine/base/global.h"

namespace kvr::content::AssetResolver {
namespace {

struct Registry {
    // Keys descend, so a resolver with priority 10 is asked before one with 5.
    std::map<int, std::shared_ptr<IResolveAssets>, std::greater<>> assetResolvers;
};

}  // namespace

void Register(std::shared_ptr<IResolveAssets> resolver) {
    if (!resolver) throw engine::ArgumentNullException("resolver");
    // An existing entry is left as it is by emplace: a second resolver with priority 5 throws, and
    // the first stays.
    if (!engine::Global<Registry>::Get().assetResolvers.emplace(resolver->Priority(), resolver).second) {
        throw engine::Exception("Cannot override a resolver please specify a different priority!");
    }
}

std::shared_ptr<IResolveAssets> ResolverFor(const std::string& asset) {
    for (const auto& [priority, resolver] : engine::Global<Registry>::Get().assetResolvers) {
        if (resolver->CanResolve(asset)) return resolver;
    }
    return nullptr;
}

}  // namespace kvr::content::AssetResolver
