#pragma once

#include "content/localization/text_localization.h"

namespace kvr::content {

/// The locale of the device's language when the app ships texts for it, and else `en_US`.
Locale ShippedLocaleOfDevice();

}  // namespace kvr::content
