#pragma once

#include <QByteArray>
#include <QString>

// The argument lines of the SDIO commands, the command-queue commands and
// the extension-register commands, on the terms of SDCommandArgTexts.h:
// bytes 1-4 of the command token hold the argument, fewer than 5 bytes give
// the empty text.

// CMD53: always six lines, the count line by the block-mode bit.
QString SD30Cmd53ArgText(const QByteArray &raw);
// CMD52: four lines, a fifth with the data of a write.
QString SD30Cmd52ArgText(const QByteArray &raw);
// CMD5: the I/O OCR bits 23-8.
QString SD30IoOpCondArgText(const QByteArray &raw);
// CMD43: the task ID and the operation code.
QString SD30QueueManagementArgText(const QByteArray &raw);
// CMD44
QString SD30TaskInfoArgText(const QByteArray &raw);
// CMD45: the task's start block address.
QString SD30TaskStartAddressArgText(const QByteArray &raw);
// CMD46, CMD47
QString SD30TaskIdArgText(const QByteArray &raw);
// CMD48
QString SD30ExtRegReadArgText(const QByteArray &raw);
// CMD49
QString SD30ExtRegWriteArgText(const QByteArray &raw);
// CMD58, CMD59
QString SD30ExtRegMultiArgText(const QByteArray &raw);
