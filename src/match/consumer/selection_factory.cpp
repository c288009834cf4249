#include "match/consumer/selection_factory.h"

#include "commands/blocks/leaves.h"
#include "engine/base/global.h"
#include "match/commands/message_commands.h"

namespace kvr::match {

namespace {

struct Shared {
    std::shared_ptr<SelectionFactory> instance = std::make_shared<SelectionFactory>();
};

}  // namespace

const std::shared_ptr<SelectionFactory>& SelectionFactory::Instance() {
    return engine::Global<Shared>::Get().instance;
}

commands::CommandPtr SelectionFactory::GetCommand(const std::shared_ptr<net::SelectionMessage>& message) {
    return MessageCommands().GetCommand(message);
}

commands::CommandPtr SelectionFactory::GetCommand(const std::shared_ptr<net::SelectionFinished>& /*message*/) {
    return commands::Noop();
}

}  // namespace kvr::match
