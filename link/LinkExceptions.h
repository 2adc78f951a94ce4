#pragma once

#include "util/Exceptions.h"

// The device did not answer in time.
class ETimeoutException : public Exception
{
public:
    using Exception::Exception;
};

// A malformed answer, or an identification answer that does not fit.
class EInconsistentException : public Exception
{
public:
    using Exception::Exception;
};

// No device answers where one was looked for: the search found none, or the
// device chosen does not respond.
class ENoDevice : public Exception
{
public:
    using Exception::Exception;
};
