#pragma once

#include "trigger/core/EditCheckEntry.h"

#include <QColor>
#include <QObject>
#include <QVector>

class QLineEdit;

// Colours the text of the value edits it watches: black when the text is a
// valid value for the edit, red when not, grey while the edit is disabled.
// It never changes a text, never blocks input and never reports; the dialog
// reads its edits itself. The dialog owns the checker, never the edits.
class cEditValueChecker : public QObject
{
    Q_OBJECT

public:
    explicit cEditValueChecker(QObject *parent = nullptr);

    // A bit-pattern edit of bitCount bits (cut to 8 bits); an edit already
    // watched keeps its first width.
    void AddPatternEdit(QLineEdit *edit, int bitCount);
    void AddRangeEdit(QLineEdit *edit, double maximum, double minimum);
    void RemoveEdit(QLineEdit *edit);
    void RemoveAllEdits();
    // Disabled edits grey, the others judged again; after enabling or
    // disabling edits (the slot ignores disabled ones).
    void RecheckAll();

    static QColor ValidColor() { return QColor(0, 0, 0); }
    static QColor InvalidColor() { return QColor(255, 0, 0); }
    static QColor DisabledColor() { return QColor(128, 128, 128); }

public slots:
    void onTextChanged(const QString &text);

private:
    void Add(const EditCheckEntry &entry);
    void Judge(const EditCheckEntry &entry, const QString &text);
    // By the QObject, so that an edit being destroyed (no longer a line
    // edit) is found too.
    int Find(const QObject *edit) const;

    QVector<EditCheckEntry> m_entries;
};
