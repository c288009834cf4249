#pragma once

#include "engine/device/preferences.h"

/// The framework's way to the device's preference store. Changes reach the disk only with `Save`.
namespace kvr::core::KVRPlayerPrefs {

using engine::Preferences::GetFloat;
using engine::Preferences::GetInt;
using engine::Preferences::GetString;
using engine::Preferences::HasKey;

using engine::Preferences::SetFloat;
using engine::Preferences::SetInt;
using engine::Preferences::SetString;

using engine::Preferences::DeleteAll;
using engine::Preferences::DeleteKey;
using engine::Preferences::Save;

}  // namespace kvr::core::KVRPlayerPrefs
