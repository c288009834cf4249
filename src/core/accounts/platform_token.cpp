/*
 * Maps the token to its data names and derives the displayed names from the client attributes.
 */
#include "core/accounts/platform_token.h"

#include "core/text/to_text.h"

namespace kvr::core {

void PlatformAttributes::Describe(engine::Type<PlatformAttributes>& type) {
    type.Field("client", &PlatformAttributes::ClientAttributes);
}

void PlatformToken::Describe(engine::Type<PlatformToken>& type) {
    type.Field("accountID", &PlatformToken::AccountID)
        .Field("username", &PlatformToken::Username)
        .Field("timestamp", &PlatformToken::Timestamp)
        .Field("ipAddress", &PlatformToken::IPAddress)
        .Field("attributes", &PlatformToken::Attributes)
        .Field("signature", &PlatformToken::Signature);
}

// A `ScreenName` of "Robin" with a `ScreenNameID` of 42 gives "Robin+42".
std::string PlatformToken::GetUsername() const {
    return GetScreenName() + "+" + attribute("ScreenNameID");
}

std::string PlatformToken::GetScreenName() const {
    return attribute("ScreenName");
}

// Missing `Attributes` raise the same exception type as a missing key, so callers need to handle
// just one. `ToText` lets an attribute be something other than text.
std::string PlatformToken::attribute(const std::string& key) const {
    if (!Attributes) throw engine::KeyNotFoundException();
    return ToText(Attributes->ClientAttributes.at(key));
}

}  // namespace kvr::core
