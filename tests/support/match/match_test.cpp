/*
 * Registers the net types and then the match types on construction, and leaves the type
 * initializer to a separate call of Scan.
 */
#include "support/match/match_test.h"

#include "match/register_types.h"
#include "net/json/type_scan.h"
#include "support/net/session_test.h"

namespace kvr::testing {

MatchTest::MatchTest() {
    RegisterNetTypes();
    match::RegisterTypes();
}

void MatchTest::Scan() {
    net::ReflectionTypeInitializer::Initialize();
}

}  // namespace kvr::testing
