#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace kvr::engine {

/// The root of the one exception family. Exceptions are kept as values through `std::exception_ptr`.
class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::exception_ptr inner = nullptr);

    const char* what() const noexcept override { return message.c_str(); }
    const std::string& Message() const { return message; }
    std::exception_ptr InnerException() const { return inner; }
    /// The calls that led to the place where the exception was made, one to a line.
    std::string StackTrace() const;

    /// A code that tells failures of one class apart; see `IOException::DiskFull`.
    int HResult = 0;

private:
    std::string message;
    std::exception_ptr inner;
    std::vector<void*> stack;
};

class ArgumentException : public Exception {
public:
    using Exception::Exception;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& parameter = "");
    ArgumentNullException(std::string parameter, std::string message);

    /// The name of the argument that was null, when the thrower gave it.
    std::string ParamName;
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class ObjectDisposedException : public InvalidOperationException {
public:
    using InvalidOperationException::InvalidOperationException;
};

/// Throws the `InvalidOperationException` of an iterator whose collection has changed under it.
[[noreturn]] void ThrowCollectionModified();

class NotSupportedException : public Exception {
public:
    explicit NotSupportedException(std::string message = "Specified method is not supported.");
};

class NotImplementedException : public Exception {
public:
    explicit NotImplementedException(std::string message = "The method or operation is not implemented.");
};

class InvalidCastException : public Exception {
public:
    using Exception::Exception;
};

/// A shared library, or a function of one, that cannot be loaded.
class LibraryNotFoundException : public Exception {
public:
    using Exception::Exception;
};

class KeyNotFoundException : public Exception {
public:
    explicit KeyNotFoundException(std::string message = "The given key was not present in the dictionary.");
};

/// Text or data that does not have the form it should.
class FormatException : public Exception {
public:
    using Exception::Exception;
};

class OverflowException : public Exception {
public:
    using Exception::Exception;
};

class TimeoutException : public Exception {
public:
    using Exception::Exception;
};

class OperationCanceledException : public Exception {
public:
    explicit OperationCanceledException(std::string message = "The operation was canceled.");
};

/// Use of a reference that is absent, or whose target has been destroyed.
class MissingReference : public Exception {
public:
    using Exception::Exception;
};

class IOException : public Exception {
public:
    static constexpr int DiskFull = 112;

    using Exception::Exception;
};

class FileNotFoundException : public IOException {
public:
    using IOException::IOException;
};

class DirectoryNotFoundException : public IOException {
public:
    using IOException::IOException;
};

class UnauthorizedAccessException : public IOException {
public:
    using IOException::IOException;
};

class SocketException : public Exception {
public:
    SocketException(int errorCode, std::string message);

    /// One of the fixed socket error numbers (10061 and its kin), never an errno value.
    int ErrorCode;
};

class AggregateException : public Exception {
public:
    explicit AggregateException(std::vector<std::exception_ptr> innerExceptions);

    std::vector<std::exception_ptr> InnerExceptions;
};

/// The kept exception as an `E`, or null when it is of another class. Valid for as long as `error` is held.
template <class E = Exception>
const E* ExceptionAs(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const E& exception) {
        return &exception;
    } catch (...) {
    }
    return nullptr;
}

/// These three also serve exceptions from outside the family, and answer an empty text for none.
std::string MessageOf(const std::exception_ptr& error);
std::string ClassNameOf(const std::exception_ptr& error);
/// The class and message, those of the inner exceptions, and the stack.
std::string FullTextOf(const std::exception_ptr& error);

/// The calls that led here, one to a line.
std::string CurrentStackTrace();

}  // namespace kvr::engine
