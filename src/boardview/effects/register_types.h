#pragma once

namespace kvr::boardview {

void RegisterEffectTypes();

}  // namespace kvr::boardview
