#pragma once

#include <optional>
#include <string>

#include "content/localization/localized_string.h"
#include "core/ids/id_kinds.h"

namespace kvr::match {

/// A tutorial's arrow at an entity of the match.
struct ArrowData {
    ArrowData(std::optional<core::ArrowID> id, std::string highlight, content::LocalizedString label,
              int delayMilliseconds)
        : ArrowID(id), Highlight(std::move(highlight)), Label(std::move(label)), Delay(delayMilliseconds / 1000.0F) {}

    std::optional<core::ArrowID> ArrowID;
    std::string Highlight;
    content::LocalizedString Label;
    /// In seconds.
    float Delay = 0;
};

}  // namespace kvr::match
