#pragma once

namespace kvr::boardview {

void RegisterPathTypes();

}  // namespace kvr::boardview
