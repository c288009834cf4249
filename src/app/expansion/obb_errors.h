#pragma once

#include "core/errors/error_info.h"

namespace kvr::app {

/// The outcomes of downloading the expansion file.
namespace DownloadObbErrorCodes {

inline constexpr int DOWNLOAD_PREFIX = 1'000'000;
/// Still running, or ended without a known cause.
inline constexpr int DOWNLOAD_INCOMPLETE = 1'000'001;
inline constexpr int STORAGE_INSUFFICIENT = 1'000'002;
inline constexpr int NO_INTERNET_CONNECTION = 1'000'003;
inline constexpr int LOCAL_OBB_CHECKSUM_MISMATCH = 1'000'004;
inline constexpr int EXTERNAL_STORAGE_NOT_AVAILABLE = 1'000'005;

constexpr int Get_DOWNLOAD_ERROR(int httpStatus) {
    return DOWNLOAD_PREFIX + httpStatus;
}

inline constexpr int REMOTE_OBB_DOES_NOT_EXIST = Get_DOWNLOAD_ERROR(403);

}  // namespace DownloadObbErrorCodes

/// The outcomes of checking the expansion file against the server's.
namespace AssertObbErrorCodes {

inline constexpr int LOCAL_OBB_DOES_NOT_EXIST = 1;
inline constexpr int LOCAL_OBB_PARTIAL_DOWNLOAD = 2;
/// The file has been deleted.
inline constexpr int LOCAL_OBB_TOO_LARGE = 3;
inline constexpr int HEADER_DOWNLOAD_PREFIX = 1'000'000;

constexpr int Get_HEADER_ERROR(int httpStatus) {
    return HEADER_DOWNLOAD_PREFIX + httpStatus;
}

inline int Get_HEADER_ERROR(const core::ErrorInfo& error) {
    return Get_HEADER_ERROR(error.Code);
}

inline constexpr int REMOTE_OBB_DOES_NOT_EXIST = Get_HEADER_ERROR(403);

/// Whether a download is the cure.
constexpr bool CallsForDownload(int code) {
    return code == LOCAL_OBB_DOES_NOT_EXIST || code == LOCAL_OBB_PARTIAL_DOWNLOAD || code == LOCAL_OBB_TOO_LARGE ||
           code == DownloadObbErrorCodes::LOCAL_OBB_CHECKSUM_MISMATCH;
}

/// Whether checking again would give the same answer.
constexpr bool Is_Terminal_Error(int code) {
    return CallsForDownload(code) || code == REMOTE_OBB_DOES_NOT_EXIST;
}

}  // namespace AssertObbErrorCodes

}  // namespace kvr::app
