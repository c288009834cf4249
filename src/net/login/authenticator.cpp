/*
 * Holds the checks shared by the ways to log in: an auth type that the session does not list is
 * refused with an exception, and the final verdict is stored in the session before its success is
 * answered.
 */
#include "net/login/authenticator.h"

#include <algorithm>

namespace kvr::net {

void IHeskAuthenticator::requireAuthType(const HeskSession& session, const std::string& authType) {
    if (std::ranges::count(session.ValidAuthTypes, authType) == 0)
        throw engine::ArgumentException(authType + " is not in ValidAuthTypes");
}

bool IHeskAuthenticator::conclude(HeskSession& session, const MessagePtr& verdict) {
    session.Authentication = AuthenticationResult::FromMessage(verdict);
    return session.Authentication->Succeeded();
}

}  // namespace kvr::net
