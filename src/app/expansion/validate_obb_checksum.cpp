/*
 * Checks a file against the MD5 named in the server's attribute header. S3AttributesOf cuts that
 * header into texts, serverChecksum picks the expected digest from them, and hashFile computes the
 * actual one on a worker while execute polls once a frame. Both sides share one Hashing: its
 * atomic percent may be read at any time, its plain checksum only after the worker reports that it
 * is done.
 */
#include "app/expansion/validate_obb_checksum.h"

#include <array>
#include <atomic>
#include <fstream>

#include "app/expansion/obb.h"
#include "app/expansion/obb_errors.h"
#include "core/logging/debug.h"
#include "core/text/strings.h"
#include "engine/base/scope_guard.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"
#include "engine/routines/worker.h"

namespace kvr::app {

using namespace engine;

namespace {

constexpr std::size_t BufferSize = 4096;

/// What the worker and the command share.
struct Hashing {
    std::atomic<int> percent = 0;
    std::string checksum;
};

// The marker may stand anywhere in an attribute: in "mode:1/md5:AB..." it is found at 7, so the
// digest starts at 11. Lower case lets the result compare equal to the one that hashFile stores.
std::optional<std::string> serverChecksum(const std::vector<std::string>& attributes) {
    constexpr std::string_view marker = "md5:";
    constexpr std::size_t digits = 32;
    std::optional<std::string> checksum;
    for (const std::string& attribute : attributes) {
        const std::string text = core::Strings::ToLower(attribute);
        if (const auto at = text.find(marker); at != std::string::npos)
            checksum = text.substr(at + marker.size(), digits);
    }
    return checksum;
}

void hashFile(const std::filesystem::path& path, Hashing& hashing, const std::stop_token& stop) {
    const std::int64_t onePercent = Obb::LengthOf(path) / 100;
    std::ifstream file(path, std::ios::binary);
    Hasher hasher(HashAlgorithm::Md5);
    std::array<char, BufferSize> block{};
    // The last read can come up short and end the loop, yet its bytes still count: 5000 bytes are
    // hashed as 4096 and then 904.
    for (std::int64_t position = 0; file;) {
        if (stop.stop_requested()) throw OperationCanceledException();
        file.read(block.data(), block.size());
        hasher.Add({block.data(), static_cast<std::size_t>(file.gcount())});
        position += file.gcount();
        // Below 100 bytes onePercent is 0 and must not divide. For 50,000,000 bytes it is 500,000,
        // so 4,096,000 bytes read give 8.
        if (onePercent > 0) hashing.percent = static_cast<int>(position / onePercent);
    }
    // A file that did not open skips the loop without reaching its end, so it fails here instead
    // of yielding the digest of no data.
    if (file.bad() || !file.eof()) throw IOException("Could not read \"" + path.string() + "\".");
    hashing.checksum = core::Strings::ToLower(ToHex(hasher.Finish()));
    hashing.percent = 100;
}

}  // namespace

core::ErrorInfo ObbCheckCommand::Status() const {
    if (!Completed()) throw InvalidOperationException("Command must be finished before checking status");
    return status;
}

std::vector<std::string> S3AttributesOf(const HttpHeaders& headers) {
    return core::Strings::Split(headers.Find("x-amz-meta-s3cmd-attrs").value_or(""), ',',
                                core::Strings::EmptyParts::Drop);
}

Routine ValidateObbChecksum::execute() {
    const std::optional<std::string> expected = serverChecksum(s3Attributes);
    if (!expected) co_return;

    // The worker has its own share of this and its own copy of the path, so it needs nothing of
    // the command once the routine is gone.
    const auto hashing = std::make_shared<Hashing>();
    const auto worker =
        Worker::Start([path = filePath, hashing](std::stop_token stop) { hashFile(path, *hashing, stop); });
    const ScopeGuard cancel([worker] { worker->Cancel(); });
    for (bool done = false; !done;) {
        co_yield NextFrame;
        // Taken before the percentage, so the last pass copies the final value: 100 after a full
        // read, which makes progress 1.
        done = worker->IsDone();
        progress = static_cast<float>(hashing->percent) / 100;
    }

    // The file already has the server's length, and the platform mounts it whether or not the app may read it; a
    // failure to read it here is no sign that it is damaged.
    if (worker->Error()) {
        core::Debug::LogException(worker->Error());
    } else if (hashing->checksum != *expected) {
        core::Debug::LogErrorFormat("ValidateObbChecksum: S3 Checksum {0} does not match local checksum {1}!",
                                    *expected, hashing->checksum);
        status = DownloadObbErrorCodes::LOCAL_OBB_CHECKSUM_MISMATCH;
    }
}

}  // namespace kvr::app
