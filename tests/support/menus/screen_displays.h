#pragma once

#include <ostream>
#include <vector>

#include "engine/maths/vector.h"

namespace kvr::testing {

/// A screen that the menus' pictures are taken at.
struct Display {
    const char* name;
    const char* locale;
    engine::Vector2Int size;
    float dpi;
    /// Tapped with a finger rather than pointed at.
    bool touch = false;
};

inline void PrintTo(const Display& display, std::ostream* out) {
    *out << display.name;
}

/// A desktop and a phone in English and in German, a desktop in French, Spanish and Italian, whose words run longer,
/// and a phone in French.
inline std::vector<Display> MenuDisplays() {
    return {
        Display{"laptop_en", "en-US", {1280, 720}, 96},        Display{"laptop_de", "de-DE", {1280, 720}, 96},
        Display{"phone_en", "en-US", {2340, 1080}, 400, true}, Display{"phone_de", "de-DE", {2340, 1080}, 400, true},
        Display{"laptop_fr", "fr-FR", {1280, 720}, 96},        Display{"laptop_es", "es-ES", {1280, 720}, 96},
        Display{"laptop_it", "it-IT", {1280, 720}, 96},        Display{"phone_fr", "fr-FR", {2340, 1080}, 400, true}};
}

}  // namespace kvr::testing
