#pragma once

#include <memory>
#include <string>

#include "core/events/kvr_event.h"
#include "engine/types/type.h"

namespace kvr::net {

/// The base of every message decoded from a server. A message class is a struct, one `Describe`, and its line in a
/// register function:
///
///     void Joined::Describe(Type<Joined>& type) { type.Base<NetworkMessageEvent>().Field("gameID", &Joined::GameID); }
class NetworkMessageEvent : public core::KVREvent {
public:
    static void Describe(engine::Type<NetworkMessageEvent>& type);

    const std::string& MessageName() const { return engine::InstanceOf(*this).type->name; }
    virtual std::string ToString() const { return MessageName(); }

protected:
    NetworkMessageEvent() = default;
};

using MessagePtr = std::shared_ptr<NetworkMessageEvent>;

}  // namespace kvr::net
