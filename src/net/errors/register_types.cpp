#include "net/errors/register_types.h"

#include "engine/types/type_registry.h"
#include "net/errors/client_error_messages.h"
#include "net/errors/client_error_reporter.h"

namespace kvr::net {

void RegisterErrorTypes() {
    engine::Types::Register<ClientErrorReporter, LogClientError, LoggedClientError, UpgradeClient,
                            AccountDuplicateLogin>();
}

}  // namespace kvr::net
