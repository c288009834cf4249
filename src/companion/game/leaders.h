#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace kvr::companion {

/// `None` is a seat that is not filled. The saved game holds the numbers.
BOOST_DEFINE_ENUM_CLASS(NectraLeaders, None, Leader1, Leader2, Leader3, Leader4, Leader5, Leader6, Leader7, Leader8)

using Leaders = std::vector<NectraLeaders>;

/// The leader's entry in a list that has one for each leader. Throws for `None` and for a list that is too short.
template <class T>
const T& EntryOf(NectraLeaders leader, const std::vector<T>& perLeader) {
    return perLeader.at(static_cast<std::size_t>(leader) - 1);
}

std::string LocalizedNameOf(NectraLeaders leader);

/// Tells, when its toggle changes, which leader that toggle stands for.
class NectraLeaderSelection : public engine::Component {
public:
    using NectraLeaderEvent = engine::Event<NectraLeaders>;

    static void Describe(engine::Type<NectraLeaderSelection>& type);

    NectraLeaders Leader() const { return leader; }
    void Event_Select(bool selected) { (selected ? onSelected : onUnselected).Raise(leader); }

private:
    NectraLeaders leader = NectraLeaders::None;
    NectraLeaderEvent onSelected;
    NectraLeaderEvent onUnselected;
};

}  // namespace kvr::companion
