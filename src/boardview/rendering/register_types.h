#pragma once

namespace kvr::boardview {

void RegisterRenderingTypes();

}  // namespace kvr::boardview
