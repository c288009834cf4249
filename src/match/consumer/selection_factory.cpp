/*
 * Wraps each selection message in a newly made command, with the message's type choosing the
 * overload, and keeps one shared factory in engine-global storage.
 */
#include "match/consumer/selection_factory.h"

#include "engine/base/global.h"
#include "match/selection/selection_offer.h"

namespace kvr::match {

namespace {

struct Shared {
    std::shared_ptr<SelectionFactory> instance = std::make_shared<SelectionFactory>();
};

}  // namespace

const std::shared_ptr<SelectionFactory>& SelectionFactory::Instance() {
    // A reference to the stored pointer: copy it to share ownership.
    return engine::Global<Shared>::Get().instance;
}

commands::CommandPtr SelectionFactory::GetCommand(const std::shared_ptr<net::SelectionMessage>& message) {
    return std::make_shared<SelectionOffer>(message);
}

commands::CommandPtr SelectionFactory::GetCommand(const std::shared_ptr<net::SelectionFinished>& message) {
    return std::make_shared<SelectionEndOffer>(message);
}

}  // namespace kvr::match
