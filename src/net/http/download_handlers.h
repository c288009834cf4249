#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

#include "core/errors/error_info.h"
#include "engine/network/http/download_handler.h"

namespace kvr::net {

/// The average of the latest samples, rounded half to even. Any thread.
class AverageIntFromSamples {
public:
    explicit AverageIntFromSamples(unsigned sampleCount);

    void Add(int sample);
    int Average() const;
    /// Oldest first.
    std::vector<int> GetArray() const;

private:
    mutable std::mutex mutex;
    std::deque<int> samples;
    unsigned sampleCount;
};

/// Receives the body of one request, measures its rate, and has an outcome of its own.
class KvrDownloadHandler : public engine::DownloadHandler {
public:
    static constexpr unsigned DownloadRateSamples = 10;
    static constexpr int DownloadRateSampleTime = 500;

    const core::ErrorInfo& Status() const { return internalStatus; }
    virtual bool HasData() const = 0;
    /// The bytes of one sample time, averaged over the latest.
    int AverageDownloadRate() const { return averageDownloadRateSampler.Average(); }

    void ReceiveContentLength(std::int64_t length) override { bytesExpected = length; }
    bool ReceiveData(std::string_view bytes) final;
    std::optional<float> GetProgress() const final;
    /// Throws unless `HasData`.
    std::string GetData() const final;

protected:
    /// An exception becomes the handler's outcome, and ends the request.
    virtual void receiveData(std::string_view bytes) = 0;
    virtual std::string getData() const = 0;

    core::ErrorInfo internalStatus;
    /// What an earlier request had received already.
    std::int64_t initialBytes = 0;

private:
    AverageIntFromSamples averageDownloadRateSampler{DownloadRateSamples};
    std::int64_t bytesSinceLastSample = 0;
    std::optional<std::int32_t> lastSampleTime;
    std::int64_t bytesExpected = 0;
    std::int64_t bytesRecieved = 0;
};

class KvrDownloadHandlerMemory final : public KvrDownloadHandler {
public:
    bool HasData() const override { return true; }

private:
    void receiveData(std::string_view bytes) override { data += bytes; }
    std::string getData() const override { return data; }

    std::string data;
};

/// Writes on at the stream's position. It refuses a body whose announced length is above `maxSize`, if that is 0 or
/// more.
class KvrDownloadHandlerFile : public KvrDownloadHandler {
public:
    static constexpr int ContentTooLarge = 800851;

    KvrDownloadHandlerFile(std::shared_ptr<std::ostream> file, std::int64_t maxSize);

    bool HasData() const override { return false; }
    void ReceiveContentLength(std::int64_t length) override;

protected:
    void receiveData(std::string_view bytes) override;
    std::string getData() const override;

private:
    std::shared_ptr<std::ostream> file;
    std::int64_t maxSize;
};

}  // namespace kvr::net
