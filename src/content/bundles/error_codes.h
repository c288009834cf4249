#pragma once

#include "core/errors/error_info.h"
#include "engine/network/http/web_request.h"

/// The codes of failed content downloads.
namespace kvr::content::AssetBundleErrorCodes {

inline constexpr int MANIFEST_VERSION_DOWNLOAD_ERROR_PREFIX = 1'700'000;
inline constexpr int MANIFEST_DOWNLOAD_ERROR_PREFIX = 1'800'000;
inline constexpr int BUNDLE_DOWNLOAD_ERROR_PREFIX = 1'900'000;
inline constexpr int BUNDLE_ASSET_MISSING_ERROR = 2'000'000;
inline constexpr int CANT_WRITE_UNSPECIFIC_EXCEPTION = 2'000'010;
inline constexpr int CANT_WRITE_NO_PERMISSION = 2'000'020;
inline constexpr int CANT_WRITE_FILE_PATH_INVALID = 2'000'030;
inline constexpr int CANT_PARSE_MANIFEST = 2'000'110;
inline constexpr int MANIFEST_VERSION_DOWNLOAD_NO_RESPONSE = 3'700'010;
inline constexpr int MANIFEST_DOWNLOAD_NO_RESPONSE = 3'700'020;
inline constexpr int BUNDLE_DOWNLOAD_NO_RESPONSE = 3'700'030;
inline constexpr int BUNDLE_DOWNLOAD_UNKNOWN_ERROR = 3'700'035;

/// For a finished request: the prefix plus its status, or the code for no response when no byte came.
int Get_BUNDLE_DOWNLOAD_ERROR(engine::WebRequest& www);
int Get_MANIFEST_DOWNLOAD_ERROR(engine::WebRequest& www);
int Get_MANIFEST_VERSION_DOWNLOAD_ERROR_PREFIX(const engine::WebRequest& www);
int Get_MANIFEST_DOWNLOAD_ERROR(const core::ErrorInfo& outcome);

}  // namespace kvr::content::AssetBundleErrorCodes
