// Linked into the app only in the build that bench/launch_order.py makes, in which every function calls the hooks
// below (-fsanitize-coverage=func,trace-pc-guard). Writes to the file "first_calls" in the working folder where each
// function of the program is first called, in the order of those first calls, as 8-byte offsets from the start of the
// program's image, which are the addresses that nm lists. Each is written as it comes, so that a run ended by a signal
// keeps them all. Two threads may both write a function that they call at once; the reader keeps the first.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

extern "C" {

// The start of the program's image, defined by the linker.
extern const char __ehdr_start;

namespace {

int output = -1;

}  // namespace

__attribute__((no_sanitize("coverage"))) void __sanitizer_cov_trace_pc_guard_init(std::uint32_t* start,
                                                                                  std::uint32_t* stop) {
    if (output < 0) output = open("first_calls", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Each function's guard is set here, and cleared by its first call.
    for (std::uint32_t* guard = start; guard < stop; ++guard) *guard = 1;
}

__attribute__((no_sanitize("coverage"))) void __sanitizer_cov_trace_pc_guard(std::uint32_t* guard) {
    if (*guard == 0) return;
    *guard = 0;
    const auto offset =
        static_cast<std::uint64_t>(static_cast<const char*>(__builtin_return_address(0)) - &__ehdr_start);
    if (output >= 0 && write(output, &offset, sizeof offset) != sizeof offset) output = -1;
}

}  // extern "C"
