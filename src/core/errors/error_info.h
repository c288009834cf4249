#pragma once

#include <concepts>
#include <exception>
#include <string>
#include <utility>

namespace kvr::core {

namespace CoreErrors {
inline constexpr int NONE = 0;
/// The code of every outcome that is made from an exception.
inline constexpr int UNEXPECTED_EXCEPTION = -1;
inline constexpr int GENERIC_INTERRUPTION = -2;
inline constexpr int GENERIC_DISCONNECTED = -3;
}  // namespace CoreErrors

namespace MatchErrors {
inline constexpr int INFINITE_LOOP_DETECTED = 3000010;
inline constexpr int SEQUENCE_COULD_NOT_BE_PARSED = 3000020;
inline constexpr int SERVER_CRASH = 3000030;
}  // namespace MatchErrors

/// The outcome of an operation that fails without throwing. A code and an exception each convert to one.
struct ErrorInfo {
    /// Success, and the default value.
    static const ErrorInfo NONE;

    ErrorInfo() = default;
    ErrorInfo(int code, std::exception_ptr exception = nullptr) : Code(code), Exception(std::move(exception)) {}
    ErrorInfo(std::exception_ptr exception) : ErrorInfo(CoreErrors::UNEXPECTED_EXCEPTION, std::move(exception)) {}
    /// For a new exception. One that was caught is passed as `std::current_exception()`, which keeps its class.
    template <std::derived_from<std::exception> E>
    ErrorInfo(E&& exception) : ErrorInfo(std::make_exception_ptr(std::forward<E>(exception))) {}

    bool Succeeded() const { return Code == CoreErrors::NONE && !Exception; }
    bool Failed() const { return !Succeeded(); }
    std::string ToString() const;

    /// Exceptions compare by identity.
    bool operator==(const ErrorInfo&) const = default;

    int Code = CoreErrors::NONE;
    std::exception_ptr Exception;
};

inline const ErrorInfo ErrorInfo::NONE;

/// Reacts to an outcome without knowing where it comes from.
class IHandleErrorInfo {
public:
    virtual ~IHandleErrorInfo() = default;
    virtual void Handle(const ErrorInfo& error) = 0;
};

/// The handler of a component that is given none. It does nothing.
class ErrorLogger : public IHandleErrorInfo {
public:
    void Handle(const ErrorInfo&) override {}
};

}  // namespace kvr::core
