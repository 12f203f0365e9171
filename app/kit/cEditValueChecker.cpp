#include "app/kit/cEditValueChecker.h"

#include "app/kit/SetTextColor.h"

#include <QLineEdit>

cEditValueChecker::cEditValueChecker(QObject *parent) : QObject(parent) {}

void cEditValueChecker::AddPatternEdit(QLineEdit *edit, int bitCount)
{
    EditCheckEntry entry;
    entry.edit = edit;
    entry.bitCount = quint8(bitCount);
    Add(entry);
}

void cEditValueChecker::AddRangeEdit(QLineEdit *edit, double maximum, double minimum)
{
    EditCheckEntry entry;
    entry.edit = edit;
    entry.range = true;
    entry.maximum = maximum;
    entry.minimum = minimum;
    Add(entry);
}

void cEditValueChecker::Add(const EditCheckEntry &entry)
{
    if (!entry.edit || Find(entry.edit) >= 0)
        return;
    m_entries.append(entry);
    connect(entry.edit, &QLineEdit::textChanged, this, &cEditValueChecker::onTextChanged);
    // A watched edit that goes away leaves no dangling entry.
    connect(entry.edit, &QObject::destroyed, this, [this](QObject *gone) {
        const int i = Find(gone);
        if (i >= 0)
            m_entries.remove(i);
    });
    if (entry.edit->isEnabled())
        Judge(entry, entry.edit->text());
}

void cEditValueChecker::RemoveEdit(QLineEdit *edit)
{
    const int i = Find(edit);
    if (i < 0)
        return;
    disconnect(edit, nullptr, this, nullptr);
    m_entries.remove(i);
}

void cEditValueChecker::RemoveAllEdits()
{
    while (!m_entries.isEmpty())
        RemoveEdit(m_entries.front().edit);
}

void cEditValueChecker::RecheckAll()
{
    for (const EditCheckEntry &entry : qAsConst(m_entries)) {
        if (!entry.edit->isEnabled())
            SetTextColor(entry.edit, DisabledColor());
        else
            Judge(entry, entry.edit->text());
    }
}

void cEditValueChecker::onTextChanged(const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit || !edit->isEnabled())
        return;
    const int i = Find(edit);
    if (i >= 0)
        Judge(m_entries[i], text);
}

void cEditValueChecker::Judge(const EditCheckEntry &entry, const QString &text)
{
    SetTextColor(entry.edit, entry.IsValid(text) ? ValidColor() : InvalidColor());
}

int cEditValueChecker::Find(const QObject *edit) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (static_cast<const QObject *>(m_entries[i].edit) == edit)
            return i;
    }
    return -1;
}
