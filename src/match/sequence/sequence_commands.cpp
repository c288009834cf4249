/*
 * Maps sequence names to constructors in one shared registry and makes commands from them.
 * record() fills the registry, Initialize() opens it for lookups, and GetCommand() refuses to work
 * before that. The public Create() and Generic() wrap the virtual create() and generic(), so
 * attributes are set the same way whichever factory makes the command.
 */
#include "match/sequence/sequence_commands.h"

#include <optional>

#include "engine/base/exceptions.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"

namespace kvr::match {

namespace {

struct Registry {
    engine::OrderedMap<std::string, SequenceCommands::Constructor> registered;
    bool initialized = false;
};

Registry& registry() {
    return engine::Global<Registry>::Get();
}

}  // namespace

SequenceCommandPtr ISequenceToCommandFactory::Create(std::optional<core::SequenceID> id, const std::string& name,
                                                     std::optional<data::ReadOnlyAttributes> attributes,
                                                     std::vector<commands::CommandPtr> children, bool isRoot) {
    SequenceCommandPtr command = create(id, name, std::move(children), isRoot);
    // An unknown name gives null, which has to reach the caller unchanged: it is how
    // SequenceCommandFactory learns to collapse the sequence or play it as generic.
    if (command) command->SetAttributes(std::move(attributes));
    return command;
}

SequenceCommandPtr ISequenceToCommandFactory::Generic(std::optional<core::SequenceID> id, const std::string& name,
                                                      std::optional<data::ReadOnlyAttributes> attributes,
                                                      std::vector<commands::CommandPtr> children) {
    SequenceCommandPtr command = generic(id, name, std::move(children));
    if (command) command->SetAttributes(std::move(attributes));
    return command;
}

void SequenceCommands::record(std::string name, Constructor constructor) {
    auto& registered = registry().registered;
    // The first registration of a name wins; a later one is logged and dropped without an
    // exception.
    if (registered.contains(name)) {
        engine::Log::Error("Duplicate SequenceCommand found for " + name);
        return;
    }
    registered[std::move(name)] = std::move(constructor);
}

void SequenceCommands::Initialize() {
    if (registry().initialized) throw engine::InvalidOperationException("SequenceCommands already Initialized!");
    registry().initialized = true;
}

void SequenceCommands::Reset() {
    // Registrations stay, so a later Initialize() makes the same names available again.
    registry().initialized = false;
}

bool SequenceCommands::Initialized() {
    return registry().initialized;
}

SequenceCommandPtr SequenceCommands::GetCommand(std::optional<core::SequenceID> id, const std::string& name,
                                                std::vector<commands::CommandPtr> children) const {
    // Tells a registry that is not ready, which throws, from a name it does not hold, which gives
    // null.
    if (!Initialized()) throw engine::InvalidOperationException("SequenceCommands not Initialized!");
    const Constructor* constructor = registry().registered.TryGet(name);
    return constructor ? (*constructor)(id, name, std::move(children)) : nullptr;
}

// The root flag plays no part here: a name gets the same constructor at the top and when nested.
SequenceCommandPtr SequenceCommands::create(std::optional<core::SequenceID> id, const std::string& name,
                                            std::vector<commands::CommandPtr> children, bool /*isRoot*/) {
    return GetCommand(id, name, std::move(children));
}

SequenceCommandPtr SequenceCommands::generic(std::optional<core::SequenceID> id, const std::string& name,
                                             std::vector<commands::CommandPtr> children) {
    return std::make_shared<SerialSequence>(id, name, std::move(children));
}

}  // namespace kvr::match
