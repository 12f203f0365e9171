#pragma once

#include <QString>
#include <QtGlobal>

// The PROFIBUS module's constant texts: the byte labels ("DA (02)"), the
// function-code texts of the request and response lists, the error texts
// of the instrument's codes and the row information texts. The label
// table is built once at start-up and only read afterwards, so a row takes
// its label without formatting it.
namespace ProfiBusTexts {

enum Label
{
    Sd1Label,
    Sd2Label,
    Sd3Label,
    Sd4Label,
    ScLabel,
    DaLabel,
    SaLabel,
    FcLabel,
    DsapLabel,
    SsapLabel,
    DuLabel,
    FcsLabel,
    EdLabel,
    PlainLabel, // the byte's two digits alone
    LabelCount,
};

// "DA (02)" and the like: the field's name and the byte's two upper-case
// hex digits.
const QString &ByteLabel(Label label, quint8 byte);
// The label of a telegram's first byte: its start delimiter's, "SD" for
// another byte (the statistics' kind rows).
QString KindName(quint8 startDelimiter);

enum FunctionList
{
    NoList,
    RequestList,
    ResponseList,
};
// The text of an FC byte (bit 6 selects the list, the low four bits the
// entry) and the list that holds it; empty and NoList for a code its list
// does not hold.
const QString &FunctionText(quint8 fc, FunctionList *list = nullptr);
// "Addr %02X->%02X (%s)" with "Request" or "Response" when the FC byte has
// a text in a list, else "Addr %02X->%02X".
QString AddressText(quint8 sa, quint8 da, FunctionList list);

// The instrument's error codes 1-6; empty for 0, 7 and anything else.
const QString &ErrorText(int code);
// The error of a telegram cut short before its fixed fields.
const QString &IncompleteText();

const QString &StartDelimiterText();
const QString &EndDelimiterText();
const QString &DataLengthText();
const QString &LengthRepeatErrorText();
const QString &DelimiterRepeatErrorText();
const QString &DsapErrorText();
const QString &SsapErrorText();
const QString &UnknownDelimiterText();

} // namespace ProfiBusTexts
