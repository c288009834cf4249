#include "match/commands/message_commands.h"

#include <map>
#include <string>
#include <vector>

#include "commands/blocks/leaves.h"
#include "engine/base/exceptions.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "net/payloads/effects.h"

namespace kvr::match {

namespace {

using engine::TypeInfo;

constexpr const char* SEP = "\n\t";

struct Candidate {
    bool isOverride;
    const TypeInfo* command;
    MessageCommands::Translator translator;
};

struct Registry {
    /// In the order in which each message type was first registered.
    std::vector<std::pair<const TypeInfo*, std::vector<Candidate>>> registered;
    std::optional<std::vector<std::pair<const TypeInfo*, MessageCommands::Translator>>> transLookup;
    /// The answer for each run-time class once it was looked up; null for none.
    std::map<const TypeInfo*, const MessageCommands::Translator*> byClass;
};

Registry& registry() {
    return engine::Global<Registry>::Get();
}

std::string listing(const std::string& problem, const TypeInfo& message, const std::vector<Candidate>& candidates) {
    std::string line = problem + " " + message.fullName;
    for (const Candidate& candidate : candidates) line += SEP + candidate.command->fullName + "(" + message.name + ")";
    return line;
}

const MessageCommands::Translator* choose(const TypeInfo& message, const std::vector<Candidate>& candidates,
                                          std::vector<std::string>& problems) {
    if (candidates.size() == 1) return &candidates[0].translator;
    if (candidates.size() > 2) {
        problems.push_back(listing("Too many constructors for type", message, candidates));
        return nullptr;
    }
    if (candidates[0].isOverride == candidates[1].isOverride) {
        problems.push_back(
            listing(candidates[0].isOverride ? "Multiple overrides defined for type" : "No overrides defined for type",
                    message, candidates));
        return nullptr;
    }
    return &candidates[candidates[0].isOverride ? 0 : 1].translator;
}

const MessageCommands::Translator* lookUp(const net::Payload& message) {
    Registry& state = registry();
    const engine::Instance instance = message.Get();
    if (const auto known = state.byClass.find(instance.type); known != state.byClass.end()) return known->second;

    const MessageCommands::Translator* found = nullptr;
    for (const auto& [type, translator] : *state.transLookup) {
        if (type == instance.type) {
            found = &translator;
            break;
        }
    }
    for (auto entry = state.transLookup->begin(); !found && entry != state.transLookup->end(); ++entry) {
        if (instance.type->IsA(*entry->first)) found = &entry->second;
    }
    state.byClass[instance.type] = found;
    return found;
}

/// An effect that comes inside an `EffectPlayed` plays as itself.
net::Payload unwrapped(const net::Payload& message) {
    const auto played = message.As<net::EffectPlayed>();
    if (!played) return message;
    if (!played->EffectMessage) return {};
    if (!played->EffectMessage->gameID) played->EffectMessage->gameID = played->gameID;
    return net::Payload(played->EffectMessage);
}

}  // namespace

void MessageCommands::record(const TypeInfo& message, bool isOverride, const TypeInfo& command, Translator translator) {
    auto& registered = registry().registered;
    auto entry = std::ranges::find(registered, &message, [](const auto& each) { return each.first; });
    if (entry == registered.end()) entry = registered.insert(registered.end(), {&message, {}});
    entry->second.push_back({isOverride, &command, std::move(translator)});
}

void MessageCommands::Initialize() {
    Registry& state = registry();
    if (state.transLookup) throw engine::InvalidOperationException("MessageCommands already Initialized!");
    std::vector<std::pair<const TypeInfo*, Translator>> table;
    std::vector<std::string> problems;
    for (const auto& [message, candidates] : state.registered) {
        if (const Translator* chosen = choose(*message, candidates, problems)) table.emplace_back(message, *chosen);
    }
    if (!problems.empty()) {
        std::string text;
        for (const std::string& problem : problems) text += (text.empty() ? "" : "\n") + problem;
        engine::Log::Error(text);
    }
    state.transLookup = std::move(table);
    state.byClass.clear();
}

void MessageCommands::Reset() {
    registry().transLookup.reset();
    registry().byClass.clear();
}

bool MessageCommands::Initialized() {
    return registry().transLookup.has_value();
}

commands::CommandPtr MessageCommands::Create(const std::shared_ptr<core::KVREvent>& message) {
    return GetCommand(message ? net::Payload(message) : net::Payload());
}

commands::CommandPtr MessageCommands::CreateForGameMessage(const std::shared_ptr<net::IGameMessage>& message) {
    return GetCommand(message ? net::Payload(message) : net::Payload());
}

commands::CommandPtr MessageCommands::GetCommand(net::Payload message) {
    message = unwrapped(message);
    if (!message) return commands::Noop();
    if (shouldIgnoreMessage && shouldIgnoreMessage(message)) return commands::Noop();
    if (!Initialized()) throw engine::InvalidOperationException("MessageCommands not Initialized!");

    const Translator* translator = lookUp(message);
    const std::string& name = message.Get().type->fullName;
    if (!translator) {
        if (LoggingEnabled) engine::Log::Warning("No MessageCommand found for " + name);
        return commands::Noop();
    }
    try {
        return (*translator)(message);
    } catch (...) {
        engine::Log::Error("Error translating MessageCommand " + name);
        engine::Log::Exception(std::current_exception());
        throw;
    }
}

}  // namespace kvr::match
