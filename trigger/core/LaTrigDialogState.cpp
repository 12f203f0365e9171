/*
 * Converts names to and from fixed-size fields; the writer clears the field first, so short names
 * leave no old bytes behind.
 */
#include "trigger/core/LaTrigDialogState.h"

void LaTrigDialogState::WriteName(char *field, int fieldSize, const QString &name)
{
    std::memset(field, 0, size_t(fieldSize));
    const QByteArray bytes = name.left(fieldSize - 1).toLatin1();
    std::memcpy(field, bytes.constData(), size_t(qMin(bytes.size(), fieldSize - 1)));
}

QString LaTrigDialogState::ReadName(const char *field, int fieldSize)
{
    return QString::fromLatin1(field, int(qstrnlen(field, uint(fieldSize))));
}
