#pragma once

#include <string>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace kvr::online {

/// Shows the game service's version for a client on its object's text; nothing when the service does not answer.
class ServerVersionNumberText final : public engine::Component {
public:
    static void Describe(engine::Type<ServerVersionNumberText>& type);

    void OnStart() override;

    /// The client whose version the service is asked for.
    std::string client;
    std::string prefixLocaleKey = "login.versionPrefix";

private:
    engine::Routine askVersion();
};

}  // namespace kvr::online
