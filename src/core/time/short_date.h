#pragma once

#include <string>

#include "core/time/unix_time_util.h"

namespace kvr::core {

/// The date as a language writes it in figures, with the whole year: "01.01.1970" for "de-DE".
std::string ToShortDateString(DateTime date, const std::string& languageTag);

}  // namespace kvr::core
