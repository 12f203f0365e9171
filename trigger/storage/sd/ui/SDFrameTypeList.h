#pragma once

#include "protocol/storage/fieldtables/SDFrameFields.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

class QComboBox;

// The command or response types an SD trigger editor offers in its type
// list: the built-in entries of one field-table list (some left out), then
// the user's named commands, which share one layout. The list keeps each
// item's layout; an index beyond it gives the fallback layout.
class SDFrameTypeList
{
public:
    enum Skip : unsigned
    {
        SkipNone = 0,
        SkipFilter = 1,      // the "Filter" entry
        SkipAnyAndUser = 2,  // "Any Command" and "User Defined(48bit)"
    };

    // Refills the box (its signals blocked) and selects item 0.
    void Fill(QComboBox *box, const SDFrameTableRef *list, unsigned skip, const QStringList &userNames,
              const SDFrameFieldEntry *userLayout, const SDFrameFieldEntry *fallback);

    int Count() const { return m_tables.size(); }
    int BuiltInCount() const { return m_builtIn; }
    bool IsBuiltIn(int index) const { return index >= 0 && index < m_builtIn; }
    const SDFrameFieldEntry *Table(int index) const;
    // The item's name as the fields preset from it read it.
    QByteArray Name(int index) const;

private:
    QVector<const SDFrameFieldEntry *> m_tables;
    QVector<QByteArray> m_names;
    const SDFrameFieldEntry *m_fallback = nullptr;
    int m_builtIn = 0;
};
