/*
 * Loads several sources at once by keeping a single list of those still pending, which the
 * constructor fills, each step of the routine shrinks, and the progress and description read.
 */
#include "commands/blocks/load_async_data.h"

#include <algorithm>

#include "core/text/format.h"
#include "core/text/strings.h"

namespace kvr::commands {

LoadAsyncData::LoadAsyncData(const Sources& sources) {
    for (const auto& source : sources) {
        if (std::ranges::count(uninitializedDatas, source) == 0) uninitializedDatas.push_back(source);
    }
    // Counted after duplicates are dropped: a, a, b gives 2, so progress can reach 1.
    total = Remaining();
}

float LoadAsyncData::GetPercent() const {
    // An empty command reports 1 instead of dividing by zero; 4 sources with 3 pending give 0.25.
    return total == 0 ? 1 : static_cast<float>(total - Remaining()) / static_cast<float>(total);
}

std::string LoadAsyncData::ToString() const {
    std::vector<std::string> pending;
    for (const auto& source : uninitializedDatas) pending.push_back(core::ToText(source));
    return core::Format("LoadAsyncData: Remaining: {0}:\n  {1}", Remaining(), core::Strings::Join(pending, "\n  "));
}

engine::Routine LoadAsyncData::execute() {
    for (const auto& source : uninitializedDatas) source->Request();
    // If every source is initialized by now, the command ends without yielding.
    dropInitialized();
    while (Remaining() > 0) {
        co_yield engine::NextFrame;
        dropInitialized();
    }
}

void LoadAsyncData::dropInitialized() {
    std::erase_if(uninitializedDatas, [](const auto& source) { return source->Initialized(); });
}

}  // namespace kvr::commands
