#pragma once

#include <memory>
#include <string>

namespace kvr::core {
class KVREvent;
}
namespace kvr::net {
struct SelectionWithTargets;
}

namespace kvr::testing {

/// The body of a message of the fixture edition's match as its game server writes it: JSON written member by member,
/// never by the product's codec, so that the client's reading is checked against a second writer. Game messages go
/// in their sequence envelope as the match sends them. Throws `NotSupportedException` for a message class, an
/// attribute type or a member value that the edition never sends.
std::string WriteServerMessage(const core::KVREvent& message);

/// A client's answer to a card offer, read member by member: a `SelectionWithTargets` whose selection names an entity
/// with entity lists, or none. Null for any other frame, and for one whose ids or counter do not read.
std::shared_ptr<net::SelectionWithTargets> ReadClientAnswer(const std::string& body);

}  // namespace kvr::testing
