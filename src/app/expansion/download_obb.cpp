#include "app/expansion/download_obb.h"

#include <fstream>
#include <limits>

#include "app/expansion/obb_errors.h"
#include "core/errors/exception_util.h"
#include "core/logging/debug.h"
#include "core/platform/kvr_application.h"
#include "engine/device/phone_services.h"
#include "engine/network/http/web_request.h"

namespace kvr::app {

using namespace engine;

using namespace DownloadObbErrorCodes;

namespace {

constexpr int WholeFile = 200;
constexpr int RestOfFile = 206;

/// Appends the rest of a file, starts over when the server sends all of it, and writes no other answer.
class ResumingFileHandler final : public net::KvrDownloadHandlerFile {
public:
    ResumingFileHandler(std::filesystem::path path, std::int64_t freeBytes,
                        std::shared_ptr<std::ofstream> file = std::make_shared<std::ofstream>())
        : KvrDownloadHandlerFile(file, freeBytes), path(std::move(path)), file(std::move(file)) {}

    bool ReceiveStatus(int status) override {
        if (status == WholeFile) mode = std::ios::trunc;
        if (status == RestOfFile) {
            mode = std::ios::app;
            initialBytes = Obb::LengthOf(path);
        }
        return true;
    }

    void ReceiveContentLength(std::int64_t length) override {
        if (mode) KvrDownloadHandlerFile::ReceiveContentLength(length);
    }

    /// False when no answer was one to write. A whole file that came empty is written as such once the transfer is
    /// `complete`.
    bool Close(bool complete) {
        if (!file->is_open() && complete && mode == std::ios::trunc) file->open(path, *mode | std::ios::binary);
        if (!file->is_open()) return false;
        file->close();
        return true;
    }

private:
    void receiveData(std::string_view bytes) override {
        if (!mode) return;
        if (!file->is_open()) file->open(path, *mode | std::ios::binary);
        KvrDownloadHandlerFile::receiveData(bytes);
    }

    std::filesystem::path path;
    std::shared_ptr<std::ofstream> file;
    std::optional<std::ios::openmode> mode;
};

/// None when the storage is not mounted. A storage that does not tell is logged and counts as unlimited, and so does
/// one that cannot say whether it is mounted: the download itself then finds out.
std::optional<std::int64_t> freeSpace() {
    try {
        if (!PhoneServices::Current().StorageMounted()) return std::nullopt;
        return PhoneServices::Current().FreeStorageBytes();
    } catch (...) {
        core::Debug::LogException(std::current_exception());
        return std::numeric_limits<std::int64_t>::max();
    }
}

}  // namespace

int DownloadObbRepeatableCommandV2::AverageBytesReadPerSecond() const {
    return webCommand && !webCommand->Completed() ? webCommand->AverageDownloadRate() : 0;
}

Routine DownloadObbRepeatableCommandV2::execute() {
    if (!core::KVRApplication::NetworkAvailable()) {
        status = NO_INTERNET_CONNECTION;
        co_return;
    }
    const std::optional<std::int64_t> freeBytes = freeSpace();
    if (!freeBytes) {
        status = EXTERNAL_STORAGE_NOT_AVAILABLE;
        co_return;
    }

    status = DOWNLOAD_INCOMPLETE;
    const auto handler = std::make_shared<ResumingFileHandler>(paths.localPath, *freeBytes);
    net::WebRequestOptions options;
    try {
        options = requestOptions(Obb::LengthOf(paths.localPath));
    } catch (const InvalidOperationException&) {
        status = std::current_exception();
    }
    if (status.Exception) co_return;
    options.downloadHandler = handler;
    webCommand = std::make_shared<net::KvrWebRequestCommand>(paths.remoteUrl, "GET", std::move(options));
    while (advance(webCommand)) co_yield webCommand->Current();

    const core::ErrorInfo failure = webCommand->Status();
    const bool written = handler->Close(failure.Succeeded());
    if (failure.Failed()) {
        status = {codeOf(failure), failure.Exception};
        co_return;
    }
    if (!written) co_return;

    auto attributes = S3AttributesOf(webCommand->Response().Headers.value_or(HttpHeaders()));
    if (validateChecksum && !attributes.empty()) {
        validateCommand = std::make_shared<ValidateObbChecksum>(std::move(attributes), paths.localPath);
        while (advance(validateCommand)) co_yield validateCommand->Current();
    }
    status = validateCommand ? validateCommand->Status() : core::ErrorInfo::NONE;
}

net::WebRequestOptions DownloadObbRepeatableCommandV2::requestOptions(std::int64_t existingLength) const {
    if (existingLength > std::numeric_limits<std::int32_t>::max()) {
        throw InvalidOperationException("The existing file exceeds the 32-bit range that is supported for ranges.");
    }
    net::WebRequestOptions options;
    if (existingLength > 0) options.headers.Set("Range", core::Format("bytes={0}-", existingLength));
    // The request takes its whole time-out; one that runs out keeps what came, and the next attempt resumes there.
    // The initializer only carries the certificate check that the caller asked for.
    options.requestInitializer = [tls = tls](WebRequest& request) { request.tls = tls; };
    return options;
}

int DownloadObbRepeatableCommandV2::codeOf(const core::ErrorInfo& failure) const {
    if (failure.Code == net::KvrWebRequestCommand::ErrorCodes::HttpError) {
        return Get_DOWNLOAD_ERROR(webCommand->Response().Code);
    }
    const bool full = failure.Code == net::KvrDownloadHandlerFile::ContentTooLarge ||
                      core::ExceptionUtil::IsOutOfDiskError(failure.Exception);
    return full ? STORAGE_INSUFFICIENT : codeOfBreak(failure);
}

int DownloadObbRepeatableCommandV2::codeOfBreak(const core::ErrorInfo& failure) const {
    return failure.Code == core::CoreErrors::UNEXPECTED_EXCEPTION ? DOWNLOAD_INCOMPLETE : failure.Code;
}

}  // namespace kvr::app
