/*
 * Holds the scene names that code loads and compares by.
 */
#pragma once

#include <string>

namespace kvr::app::SceneNames {

inline constexpr const char* Main = "Main";
inline constexpr const char* Loading = "Loading";
inline constexpr const char* EmptyScene = "EmptyScene";
inline constexpr const char* Menus = "Menus";
// `SceneChangeModel::IsInMatch` searches for this text, so a match scene's name has to contain it.
inline constexpr const char* Playmat = "Playmat";
inline constexpr const char* Playmat_Solo = "Playmat_Solo";
inline constexpr const char* Menus_Phone = "Menus_Phone";
inline constexpr const char* Playmat_Phone = "Playmat_Phone";
inline constexpr const char* Playmat_Solo_Phone = "Playmat_Solo_Phone";
inline constexpr const char* PhoneExtension = "_Phone";

// Appends without looking: "Menus" gives "Menus_Phone", but a name that already has the ending
// gets it twice.
inline std::string SceneNameWithPhoneExtension(const std::string& name) {
    return name + PhoneExtension;
}

}  // namespace kvr::app::SceneNames
