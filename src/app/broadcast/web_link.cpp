/*
 * Opens the address held in its data, but only over https.
 */
#include "app/broadcast/web_link.h"

#include "engine/device/application.h"

namespace kvr::app {

void WebLink::Describe(engine::Type<WebLink>& type) {
    type.Base<Component>().Field("address", &WebLink::address).Operation("Event_Open", &WebLink::Event_Open);
}

void WebLink::Event_Open() {
    if (!address.starts_with("https://")) throw engine::InvalidOperationException("Not a web address: " + address);
    engine::Application::OpenAddress(address);
}

}  // namespace kvr::app
