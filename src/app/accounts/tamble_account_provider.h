#pragma once

#include "net/account/account_provider.h"

namespace kvr::app {

/// Builds the app's accounts: each stands in one composition with the settings that the server keeps for it.
class TambleAccountProvider final : public net::IAccountFactory {
public:
    net::AccountPtr Create(const net::SerializableAccount& account) override;
};

}  // namespace kvr::app
