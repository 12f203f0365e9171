#pragma once

// A copy of a field of a packed record: Qt Test's comparisons bind their
// arguments to references, which a misaligned packed field must not meet.
template <typename T> T Packed(T value)
{
    return value;
}
