#pragma once

#include <string>

#include "core/ids/id_kinds.h"
#include "engine/base/ordered_map.h"

namespace kvr::net {

/// Options and free values, as servers and saved games hold them.
using TextMap = engine::OrderedMap<std::string, std::string>;

struct AccountIDUsername {
    static void Describe(engine::Type<AccountIDUsername>& type);

    std::string ToString() const;

    core::AccountID accountID;
    std::string username;
};

/// A player in a match's list of seats.
struct AccountIDUsernameMetadata {
    static void Describe(engine::Type<AccountIDUsernameMetadata>& type);

    std::string ToString() const;

    core::AccountID accountID;
    std::string username;
    TextMap metadata = {};
};

struct GameNameScorePair {
    std::string Name;
    int Score = 0;
};

}  // namespace kvr::net
