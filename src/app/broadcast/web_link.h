#pragma once

#include <string>

#include "engine/scene/component.h"

namespace kvr::app {

/// Lets a panel that is only data, such as a broadcast offer, lead to a web page.
class WebLink final : public engine::Component {
public:
    static void Describe(engine::Type<WebLink>& type);

    /// Throws for anything but an https address: content from a server must not open files or other programs.
    void Event_Open();

    std::string address;
};

}  // namespace kvr::app
