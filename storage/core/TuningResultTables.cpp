/*
 * Turns a tuning event code into the words and colour of its log line. Two parallel tables take
 * the code as their index, and the two lookup functions check its range before reading them. Code
 * that holds an unchecked number therefore goes through those functions and not straight to the
 * arrays.
 */
#include "storage/core/TuningResultTables.h"

#include "storage/core/EventTran.h"

namespace {
const QColor kBlack(0, 0, 0, 255);
const QColor kRed(225, 51, 51, 255);
const QColor kViolet(204, 153, 255, 255);
} // namespace

// The position is the code: 0-7 write lines, 8-15 read lines, 16 the response. An entry inserted
// in the middle would shift the later texts away from their codes and colours.
const QString TuningResultTexts[32] = {
    QStringLiteral("Write DAT0 range: "),
    QStringLiteral("Write DAT1 range: "),
    QStringLiteral("Write DAT2 range: "),
    QStringLiteral("Write DAT3 range: "),
    QStringLiteral("Write DAT4 range: "),
    QStringLiteral("Write DAT5 range: "),
    QStringLiteral("Write DAT6 range: "),
    QStringLiteral("Write DAT7 range: "),
    QStringLiteral("Read DAT0 range: "),
    QStringLiteral("Read DAT1 range: "),
    QStringLiteral("Read DAT2 range: "),
    QStringLiteral("Read DAT3 range: "),
    QStringLiteral("Read DAT4 range: "),
    QStringLiteral("Read DAT5 range: "),
    QStringLiteral("Read DAT6 range: "),
    QStringLiteral("Read DAT7 range: "),
    QStringLiteral("Response range: "),
    QStringLiteral("No valid value."),
    QStringLiteral("Error mode: "),
    QStringLiteral("Error SDR/DDR: "),
    QStringLiteral("Error bus width: "),
    QStringLiteral(": Frequency: "),
    QStringLiteral(": In "),
    QStringLiteral(": Count of data block: "),
    QStringLiteral(": Zero block and need more data."),
    QStringLiteral(": Data block size error: "),
    QStringLiteral(": Count of command: "),
    QString(),
    QString(),
    QString(),
    QString(),
    QString(),
};

// The black of entries 0-15 shows only to code that reads the array directly; TuningLineColour
// puts the green in its place.
const QColor TuningResultColours[32] = {
    kBlack,  kBlack, kBlack, kBlack, kBlack, kBlack,   kBlack,   kBlack,   kBlack,   kBlack,   kBlack,
    kBlack,  kBlack, kBlack, kBlack, kBlack, kBlack,   kRed,     kRed,     kRed,     kRed,     kViolet,
    kViolet, kBlack, kRed,   kRed,   kBlack, QColor(), QColor(), QColor(), QColor(), QColor(),
};

QColor TuningWindowGreen()
{
    return QColor(0, 128, 0, 255);
}

bool TuningLineColour(int kind, QColor *colour)
{
    // Kinds 27-30 pass and yield an invalid QColor with true; on false, *colour stays as it was.
    if (kind < 0 || kind >= 31)
        return false;
    // A null pointer is allowed, for asking only whether a line is written.
    if (colour)
        *colour = kind <= 15 ? TuningWindowGreen() : TuningResultColours[kind];
    return true;
}

QString TuningResultText(int kind)
{
    // kCodes must not exceed the 32 entries of the table.
    return kind >= 0 && kind < EventTran::kCodes ? TuningResultTexts[kind] : QString();
}
