#pragma once

#include <memory>

#include "content/loading/load_source.h"

namespace kvr::content {

/// Something that can turn an asset's name, or a group's, into what it names.
class IResolveAssets {
public:
    virtual ~IResolveAssets() = default;

    /// Higher is asked first.
    virtual int Priority() const = 0;
    virtual bool CanResolve(const std::string& asset) const = 0;
    virtual LoadedObject Resolve(const LoadRequest& request) = 0;
    /// `zero` asks for an instance with the identity as its local transform.
    virtual LoadedObject ResolveAndInstantiate(const LoadRequest& request, const Placement& placement, bool zero) = 0;
    virtual std::vector<LoadedObject> ResolveAll(const LoadRequest& group) = 0;
    virtual engine::AsyncOperationPtr ResolveAsync(const LoadRequest& request) = 0;
    virtual engine::AsyncOperationPtr ResolveAllAsync(const LoadRequest& group) = 0;
};

/// Hands each name to the resolver of highest priority that can resolve it; without one the answer is absent.
namespace AssetResolver {

/// Throws when the priority is taken.
void Register(std::shared_ptr<IResolveAssets> resolver);
std::shared_ptr<IResolveAssets> ResolverFor(const std::string& asset);

template <class M>
engine::Ref<M> Resolve(const std::string& asset, engine::Ref<engine::Component> context = {}) {
    const auto resolver = ResolverFor(asset);
    return resolver ? resolver->Resolve(LoadRequest::For<M>(asset, context)).template As<M>() : nullptr;
}

template <class M>
engine::Ref<M> ResolveAndInstantiate(const std::string& asset, const Placement& placement, bool zero) {
    const auto resolver = ResolverFor(asset);
    if (!resolver) return nullptr;
    return resolver->ResolveAndInstantiate(LoadRequest::For<M>(asset), placement, zero).template As<M>();
}

template <class M>
engine::AsyncOperationPtr ResolveAsync(const std::string& asset) {
    const auto resolver = ResolverFor(asset);
    return resolver ? resolver->ResolveAsync(LoadRequest::For<M>(asset)) : nullptr;
}

}  // namespace AssetResolver
}  // namespace kvr::content
