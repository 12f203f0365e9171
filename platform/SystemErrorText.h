#pragma once

#include <QString>

#include <cstring>

namespace platform {

// The system's own text for an errno value, as the user reads it in our
// messages.
inline QString SystemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace platform
