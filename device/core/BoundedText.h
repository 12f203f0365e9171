#pragma once

// Texts that the device runtime library writes into fixed buffers are not
// trusted to carry their terminator: they are read up to the first NUL or the
// end of the buffer, whichever comes first.

#include <QString>

// The text in buffer[0 .. size-1], at most size - 1 characters, so that it
// fits a field of that size with its terminator.
QString BoundedText(const char *buffer, int size);

// Copies the text of source (at most sourceSize bytes, up to its first NUL)
// into destination, truncated to destinationSize - 1 bytes and terminated.
// The rest of destination is zero-filled.
void CopyBoundedText(char *destination, int destinationSize, const char *source, int sourceSize);
