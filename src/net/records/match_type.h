#pragma once

#include <boost/describe/enum.hpp>

namespace kvr::net {

/// Match options hold the number, and saved games the name. `PBM` and `Friend` are played online.
BOOST_DEFINE_ENUM_CLASS(MatchType, PBM, Tutorial, Solo, Friend, PassAndPlay)

}  // namespace kvr::net
