/*
 * Folds a failed download into one number: a prefix for the kind of content plus a status, or a
 * fixed code when nothing arrived.
 */
#include "content/bundles/error_codes.h"

#include "core/platform/www_util.h"

namespace kvr::content::AssetBundleErrorCodes {

int Get_BUNDLE_DOWNLOAD_ERROR(engine::WebRequest& www) {
    // Tested before the status, so a 404 without a single downloaded byte gives 3700030, while one
    // with bytes gives 1900404.
    if (www.DownloadedBytes() == 0) return BUNDLE_DOWNLOAD_NO_RESPONSE;
    return BUNDLE_DOWNLOAD_ERROR_PREFIX + core::WWWUtil::GetStatusCode(www);
}

int Get_MANIFEST_DOWNLOAD_ERROR(engine::WebRequest& www) {
    if (www.DownloadedBytes() == 0) return MANIFEST_DOWNLOAD_NO_RESPONSE;
    return MANIFEST_DOWNLOAD_ERROR_PREFIX + core::WWWUtil::GetStatusCode(www);
}

int Get_MANIFEST_VERSION_DOWNLOAD_ERROR_PREFIX(const engine::WebRequest& www) {
    if (www.DownloadedBytes() == 0) return MANIFEST_VERSION_DOWNLOAD_NO_RESPONSE;
    return MANIFEST_VERSION_DOWNLOAD_ERROR_PREFIX + www.ResponseCode();
}

// There is no byte count to test here, so this overload never gives the code for no response.
int Get_MANIFEST_DOWNLOAD_ERROR(const core::ErrorInfo& outcome) {
    return MANIFEST_DOWNLOAD_ERROR_PREFIX + outcome.Code;
}

}  // namespace kvr::content::AssetBundleErrorCodes
