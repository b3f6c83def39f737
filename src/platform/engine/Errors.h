#pragma once
// The error hierarchy game code can rely on. Fixed message texts are passed through unchanged.
#include <stdexcept>
#include <string>

namespace pellora {

// The platform's general error kind.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Use of an empty handle (a destroyed or never-set object or component).
class NullReferenceError : public Exception {
public:
    explicit NullReferenceError(const std::string& message = "Object reference not set to an instance of an object.")
        : Exception(message) {}
};

class FormatError : public Exception {
public:
    using Exception::Exception;
};

// An invalid argument; carries the parameter's name like the platform's argument error.
class ArgumentError : public Exception {
public:
    ArgumentError(const std::string& message, std::string paramName = {})
        : Exception(message), m_ParamName(std::move(paramName)) {}
    const std::string& ParamName() const { return m_ParamName; }

private:
    std::string m_ParamName;
};

// An argument that was absent (empty) where one is required.
class ArgumentNullError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

class DuplicateKeyError : public Exception {
public:
    using Exception::Exception;
};

class InvalidCastError : public Exception {
public:
    using Exception::Exception;
};

class OverflowError : public Exception {
public:
    using Exception::Exception;
};

class IOError : public Exception {
public:
    using Exception::Exception;
};

// An asset the program cannot run without is damaged ("FILE: field 'member': what is wrong"). Thrown
// from game code, it ends the run: the engine runs no more game code and the program exits with
// the message.
class AssetError : public FormatError {
public:
    using FormatError::FormatError;
};

}  // namespace pellora
