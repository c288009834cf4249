/*
 * Passes clipboard calls straight to the engine, with a posted variant for callers that want a
 * callback.
 */
#include "core/platform/clipboard.h"

#include "engine/device/application.h"
#include "engine/routines/main_thread.h"

namespace kvr::core::Clipboard {

void SetText(const std::string& newText) {
    engine::Application::SetClipboardText(newText);
}

std::string GetText() {
    return engine::Application::ClipboardText();
}

void GetTextAsync(std::function<void(std::optional<std::string>)> callback) {
    // Reads when the posted task runs, so a text copied meanwhile is the one delivered.
    engine::Post([callback = std::move(callback)] { callback(GetText()); });
}

}  // namespace kvr::core::Clipboard
