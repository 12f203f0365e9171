/*
 * Reads a line edit as a hexadecimal filter value and marks the edit red when its text cannot be
 * used. The mark is kept as a dynamic property on the edit itself, so no separate state is needed.
 */
#include "protocol/ui/HexFilterEdit.h"

#include <QLineEdit>
#include <QVariant>

namespace {
constexpr const char *kHexEditMarkedProperty = "hexFilterEditMarked";
constexpr const char *kHexEditWatchedProperty = "hexFilterEditWatched";
constexpr const char *kHexEditMarkedStyle = "QLineEdit { color: red; border: 1px solid red; }";

void MarkHexFilterEdit(QLineEdit *edit, bool marked)
{
    if (HexFilterEdit::IsMarked(edit) == marked)
        return;
    edit->setProperty(kHexEditMarkedProperty, marked);
    edit->setStyleSheet(marked ? QString::fromLatin1(kHexEditMarkedStyle) : QString());
    // The watched property outlives the mark, so an edit gets one textChanged connection however
    // often it is marked.
    if (marked && !edit->property(kHexEditWatchedProperty).toBool()) {
        edit->setProperty(kHexEditWatchedProperty, true);
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { MarkHexFilterEdit(edit, false); });
    }
}
} // namespace

bool HexFilterEdit::IsMarked(const QLineEdit *edit)
{
    return edit && edit->property(kHexEditMarkedProperty).toBool();
}

void HexFilterEdit::SetMarked(QLineEdit *edit, bool marked)
{
    if (edit)
        MarkHexFilterEdit(edit, marked);
}

bool HexFilterEdit::Read(QLineEdit *edit, quint32 maxValue, quint32 *value)
{
    if (!edit)
        return false;
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        MarkHexFilterEdit(edit, false);
        return false;
    }
    // Digits only: toULongLong would also take a sign or a "0x".
    bool ok = text.size() <= 16;
    for (const QChar c : text)
        ok = ok && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                    (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                    (c >= QLatin1Char('A') && c <= QLatin1Char('F')));
    // Sixteen digits fit 64 bits, so the range check sees the true number: 1FF against a maximum
    // of FF is 511 > 255 and is marked, and `value` stays untouched.
    const qulonglong number = ok ? text.toULongLong(&ok, 16) : 0;
    ok = ok && number <= maxValue;
    MarkHexFilterEdit(edit, !ok);
    if (ok && value)
        *value = quint32(number);
    return ok;
}
