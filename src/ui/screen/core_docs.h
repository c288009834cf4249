#pragma once

namespace kvr::ui {

/// Where the framework's documentation lives, by topic, for components to offer as their help link. Each is a path
/// within the source tree, with an anchor where the topic is a section of a page.
namespace CoreDocs {

inline constexpr const char* WIKI = "docs/architecture.md";
inline constexpr const char* LIFECYCLE = "docs/architecture.md#one-frame";
inline constexpr const char* CIRCUITS = "docs/scenes.md#events";
inline constexpr const char* SUBPROVIDER = "docs/architecture.md#folders-inside-a-library";
inline constexpr const char* COLLECTIONS = "docs/controls.md";
inline constexpr const char* TOOLTIPS = "docs/controls.md";
inline constexpr const char* PROMPTS = "docs/animation.md#what-the-code-expects";
inline constexpr const char* ANIMPARAMS = "docs/animation.md";

}  // namespace CoreDocs

}  // namespace kvr::ui
