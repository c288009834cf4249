#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvr::engine {

/// Receives the body of one `WebRequest`. Every hook runs on the thread that polls the request.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    /// The HTTP status, before anything else. False aborts the request.
    virtual bool ReceiveStatus(int /*status*/) { return true; }
    /// Before any data, when the length is announced.
    virtual void ReceiveContentLength(std::int64_t /*length*/) {}
    /// The next piece of the body, also of an error page. False aborts the request.
    virtual bool ReceiveData(std::string_view bytes) = 0;
    /// None leaves the request to work out the progress from the announced length.
    virtual std::optional<float> GetProgress() const { return std::nullopt; }
    /// The body, as far as this handler keeps it.
    virtual std::string GetData() const { return {}; }
};

/// Keeps the body in memory.
class DownloadHandlerBuffer final : public DownloadHandler {
public:
    bool ReceiveData(std::string_view bytes) override {
        data += bytes;
        return true;
    }
    std::string GetData() const override { return data; }

private:
    std::string data;
};

}  // namespace kvr::engine
