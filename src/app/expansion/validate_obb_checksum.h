#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "commands/base/failable.h"
#include "engine/network/http/http_headers.h"

namespace kvr::app {

/// A command whose `Status` throws `InvalidOperationException` until it has ended.
class ObbCheckCommand : public commands::FailableCommand {
public:
    core::ErrorInfo Status() const override;
    bool Success() const { return Completed() && status.Succeeded(); }
};

/// The attribute texts that the asset server keeps for a file; empty when it sent none.
std::vector<std::string> S3AttributesOf(const engine::HttpHeaders& headers);

/// Compares a file's MD5, worked out in the background, with the one that the last "md5:" attribute names.
/// Without such an attribute it succeeds unread. A file that cannot be read is logged and passes.
class ValidateObbChecksum final : public ObbCheckCommand {
public:
    ValidateObbChecksum(std::vector<std::string> s3Attributes, std::filesystem::path filePath)
        : s3Attributes(std::move(s3Attributes)), filePath(std::move(filePath)) {}

    /// From 0 to about 1.
    float Progress() const { return progress; }

private:
    engine::Routine execute() override;

    std::vector<std::string> s3Attributes;
    std::filesystem::path filePath;
    float progress = 0;
};

}  // namespace kvr::app
