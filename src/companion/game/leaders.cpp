/*
 * Builds the text key for a leader's name from the enumerator's own name, and exposes the
 * selection component's fields and its toggle operation to the engine.
 */
#include "companion/game/leaders.h"

#include <boost/describe/enum_to_string.hpp>

#include "core/localization/l.h"

namespace kvr::companion {

std::string LocalizedNameOf(NectraLeaders leader) {
    // `Leader3` gives the key "nectra.leader.Leader3"; a number without an enumerator falls back
    // to "nectra.leader.None".
    return core::L::LT(std::string("nectra.leader.") + boost::describe::enum_to_string(leader, "None"));
}

void NectraLeaderSelection::Describe(engine::Type<NectraLeaderSelection>& type) {
    type.Base<Component>()
        .Field("leader", &NectraLeaderSelection::leader)
        .Field("onSelected", &NectraLeaderSelection::onSelected)
        .Field("onUnselected", &NectraLeaderSelection::onUnselected)
        .Operation("Event_Select", &NectraLeaderSelection::Event_Select);
}

}  // namespace kvr::companion
