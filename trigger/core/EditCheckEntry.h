#pragma once

#include <QString>
#include <QtGlobal>

class QLineEdit;

// One edit a cEditValueChecker watches, and the rule its text is judged
// by: a number within inclusive bounds, or a bit pattern of a width that
// reads back as the same text (binary …B, hexadecimal …H, decimal below
// 2^width and 2^31, X for don't cares, leading zeros allowed).
struct EditCheckEntry
{
    QLineEdit *edit = nullptr; // not owned
    bool range = false;
    quint8 bitCount = 0;
    double maximum = 0;
    double minimum = 0;

    bool IsValid(const QString &text) const;
};
