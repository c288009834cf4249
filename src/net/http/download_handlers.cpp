#include "net/http/download_handlers.h"

#include <cerrno>
#include <cmath>
#include <numeric>

#include "engine/base/exceptions.h"
#include "engine/time/time.h"

namespace kvr::net {

using namespace engine;

AverageIntFromSamples::AverageIntFromSamples(unsigned sampleCount) : sampleCount(sampleCount) {
    if (sampleCount == 0) throw ArgumentOutOfRangeException("sampleCount must be at least 1.");
}

void AverageIntFromSamples::Add(int sample) {
    std::scoped_lock lock(mutex);
    samples.push_back(sample);
    if (samples.size() > sampleCount) samples.pop_front();
}

int AverageIntFromSamples::Average() const {
    std::scoped_lock lock(mutex);
    if (samples.empty()) return 0;
    return static_cast<int>(
        std::nearbyint(std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size())));
}

std::vector<int> AverageIntFromSamples::GetArray() const {
    std::scoped_lock lock(mutex);
    return {samples.begin(), samples.end()};
}

bool KvrDownloadHandler::ReceiveData(std::string_view bytes) {
    bytesSinceLastSample += std::ssize(bytes);
    bytesRecieved += std::ssize(bytes);
    if (!lastSampleTime || Time::TicksBetween(*lastSampleTime, Time::TickCount()) >= DownloadRateSampleTime) {
        lastSampleTime = Time::TickCount();
        averageDownloadRateSampler.Add(static_cast<int>(std::exchange(bytesSinceLastSample, 0)));
    }
    try {
        if (internalStatus.Succeeded()) receiveData(bytes);
    } catch (...) {
        internalStatus = std::current_exception();
    }
    return internalStatus.Succeeded();
}

std::optional<float> KvrDownloadHandler::GetProgress() const {
    if (bytesExpected <= 0) return 0;
    return static_cast<float>(bytesRecieved + initialBytes) / static_cast<float>(bytesExpected + initialBytes);
}

std::string KvrDownloadHandler::GetData() const {
    if (HasData()) return getData();
    throw InvalidOperationException(
        "This DownloadHandler cannot provide response data! Check the HasData property before trying to access data.");
}

KvrDownloadHandlerFile::KvrDownloadHandlerFile(std::shared_ptr<std::ostream> file, std::int64_t maxSize)
    : file(std::move(file)), maxSize(maxSize) {
    if (!this->file) throw ArgumentNullException("file");
    initialBytes = std::max<std::int64_t>(0, this->file->tellp());
}

void KvrDownloadHandlerFile::ReceiveContentLength(std::int64_t length) {
    KvrDownloadHandler::ReceiveContentLength(length);
    if (maxSize >= 0 && maxSize < length) internalStatus = ContentTooLarge;
}

void KvrDownloadHandlerFile::receiveData(std::string_view bytes) {
    if (*file << bytes << std::flush) return;
    const bool diskFull = errno == ENOSPC;
    IOException failure("The download could not be written to its file.");
    if (diskFull) failure.HResult = IOException::DiskFull;
    throw failure;
}

std::string KvrDownloadHandlerFile::getData() const {
    throw NotSupportedException("You cannot retrieve data downloaded to a file directly through the download handler.");
}

}  // namespace kvr::net
