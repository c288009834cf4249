#include "engine/base/exceptions.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/core.h>

#include <array>
#include <filesystem>

#include "engine/base/type_names.h"

namespace kvr::engine {
namespace {

std::vector<void*> captureStack() {
    std::array<void*, 24> frames{};
    return {frames.begin(), frames.begin() + backtrace(frames.data(), static_cast<int>(frames.size()))};
}

/// Offsets into each module stay the same from run to run, and a symbolizer turns them into source lines.
std::string stackText(const std::vector<void*>& frames) {
    std::string text;
    for (void* frame : frames) {
        Dl_info module{};
        if (dladdr(frame, &module) == 0 || !module.dli_fname) continue;
        text += fmt::format("{}  at {}+{:#x}", text.empty() ? "" : "\n",
                            std::filesystem::path(module.dli_fname).filename().string(),
                            static_cast<char*>(frame) - static_cast<char*>(module.dli_fbase));
    }
    return text;
}

}  // namespace

Exception::Exception(std::string message, std::exception_ptr inner)
    : message(std::move(message)), inner(std::move(inner)), stack(captureStack()) {}

std::string Exception::StackTrace() const {
    return stackText(stack);
}

ArgumentNullException::ArgumentNullException(const std::string& parameter)
    : ArgumentException("Value cannot be null." + (parameter.empty() ? "" : " Parameter name: " + parameter)),
      ParamName(parameter) {}

ArgumentNullException::ArgumentNullException(std::string parameter, std::string message)
    : ArgumentException(std::move(message)), ParamName(std::move(parameter)) {}

void ThrowCollectionModified() {
    throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}

NotSupportedException::NotSupportedException(std::string message) : Exception(std::move(message)) {}

NotImplementedException::NotImplementedException(std::string message) : Exception(std::move(message)) {}

KeyNotFoundException::KeyNotFoundException(std::string message) : Exception(std::move(message)) {}

OperationCanceledException::OperationCanceledException(std::string message) : Exception(std::move(message)) {}

SocketException::SocketException(int errorCode, std::string message)
    : Exception(std::move(message)), ErrorCode(errorCode) {}

AggregateException::AggregateException(std::vector<std::exception_ptr> innerExceptions)
    : Exception("One or more errors occurred.", innerExceptions.empty() ? nullptr : innerExceptions.front()),
      InnerExceptions(std::move(innerExceptions)) {}

std::string MessageOf(const std::exception_ptr& error) {
    const auto* exception = ExceptionAs<std::exception>(error);
    return exception ? exception->what() : "";
}

std::string ClassNameOf(const std::exception_ptr& error) {
    return error ? SimpleNameOf(*error.__cxa_exception_type()) : "";
}

std::string FullTextOf(const std::exception_ptr& error) {
    if (!error) return "";
    std::string text = ClassNameOf(error) + ": " + MessageOf(error);
    const Exception* exception = ExceptionAs(error);
    if (!exception) return text;
    if (exception->InnerException()) text += " ---> " + FullTextOf(exception->InnerException());
    return text + "\n" + exception->StackTrace();
}

std::string CurrentStackTrace() {
    return stackText(captureStack());
}

}  // namespace kvr::engine
