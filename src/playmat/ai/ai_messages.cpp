#include "playmat/ai/ai_messages.h"

#include "core/logging/debug.h"
#include "core/platform/kvr_application.h"
#include "engine/files/files.h"
#include "engine/time/time.h"

namespace kvr::playmat {

using namespace engine;

namespace {

constexpr const char* LogFolder = "ai_detail_logs";

/// Whole seconds since 1970, rounded down, also before it.
std::int64_t unixSeconds(std::int64_t milliseconds) {
    return milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
}

}  // namespace

Routine AIInfoMessageCommand::execute() {
    if (!text.empty()) core::Debug::LogError("[AI] Sorry, the opponent reports a problem: " + text);
    co_return;
}

Routine AIDetailLoggingCommand::execute() {
    if (text.empty()) co_return;
    // The app's own folder may be read-only once installed; the persistent one is always the app's to write.
    const std::filesystem::path folder = core::KVRApplication::persistentDataPath() / LogFolder;
    const std::string name = "AI_Detail_Logging_" + std::to_string(unixSeconds(Time::UtcMilliseconds())) + ".xml";
    Files::CreateFolder(folder);
    Files::WriteAtomically(folder / name, text);
}

void OpponentInteractionModel::SetLastInteracted(std::optional<core::EntityID> value) {
    if (value == lastInteracted) return;
    lastInteracted = value;
    markDirty();
}

void OpponentInteractionModel::SetLastFlavor(std::string value) {
    if (value == lastFlavor) return;
    lastFlavor = std::move(value);
    markDirty();
}

}  // namespace kvr::playmat
