#pragma once

#include <stdexcept>
#include <string>

using String = std::string; // UTF-8

// The library's errors. A program catches them at its entry point; the application shows those
// that escape an event handler.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const String& message) : std::runtime_error(message) {}

    String Message() const { return what(); }
};

// Ends an operation quietly: the application shows no box for it.
class EAbort : public Exception
{
public:
    using Exception::Exception;
};

class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
};
