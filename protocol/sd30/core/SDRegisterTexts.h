#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The CSD register of an R2 response (the answer to CMD9) as detail lines,
// one a field in descending bit order, each ending in "\n". `raw` is the
// token: byte 0 the check bits, bytes 1-16 register bits 127..0. Fewer than
// 17 bytes, or a structure version other than 1.0 and 2.0, give "". The
// word is not read: the register decoders share one call.
QString SD30CsdText(const QByteArray &raw, quint32 word = 0);
