#pragma once

#include <boost/describe/enum.hpp>

#include "core/models/versioned_model.h"
#include "data/providers/async_data.h"
#include "engine/scene/component.h"

namespace kvr::net {

BOOST_DEFINE_ENUM_CLASS(NetworkHealth, Good, Warning, Error, Disconnected)

class INetworkStatusSource : public virtual core::IVersionedModel, public virtual data::IInitializable {
public:
    virtual NetworkHealth Health() const = 0;
    /// In milliseconds.
    virtual int LantecyAverage() const = 0;
};

/// Where views read how good the connection is.
class NetworkStatusProvider final : public engine::Component,
                                    public virtual core::IVersionedModel,
                                    public virtual data::IInitializable {
public:
    /// Throws for none, and for a second source.
    void SetSource(std::shared_ptr<INetworkStatusSource> value);

    bool Initialized() const override { return source && source->Initialized(); }
    /// Throws unless `Initialized`.
    NetworkHealth Health() const;
    /// In milliseconds; -1 unless `Initialized`.
    int LatencyAverage() const { return Initialized() ? source->LantecyAverage() : -1; }
    /// Throws without a source.
    std::uint64_t Version() override;

private:
    std::shared_ptr<INetworkStatusSource> source;
};

}  // namespace kvr::net
