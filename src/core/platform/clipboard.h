#pragma once

#include <functional>
#include <optional>
#include <string>

/// The device's clipboard, as plain text. Main thread only.
namespace kvr::core::Clipboard {

/// The text is set by the time this returns.
void SetText(const std::string& newText);
/// Empty when the clipboard holds no text.
std::string GetText();
/// Answers in the next frame with the clipboard's text, empty as it may be. The engine always answers with a text, so
/// the answer is never none here.
void GetTextAsync(std::function<void(std::optional<std::string>)> callback);

}  // namespace kvr::core::Clipboard
