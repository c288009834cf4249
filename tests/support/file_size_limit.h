#pragma once

#include <sys/resource.h>

#include <csignal>

namespace kvr::testing {

/// While it lives, no file of this process may grow past the given size: a write beyond it fails as on a full disk
/// instead of stopping the process. The limit and the signal's handler come back when it is dropped.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &before);
        const rlimit tiny{bytes, before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
    }

private:
    rlimit before{};
    void (*handler)(int);
};

}  // namespace kvr::testing
