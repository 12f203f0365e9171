/*
 * Fills a type box together with two parallel vectors, so that a box index leads straight to the
 * layout and the name behind it. Fill has to run before the lookups mean anything, and it keeps
 * the layouts as bare pointers, so the tables must outlive this object.
 */
#include "trigger/storage/sd/ui/SDFrameTypeList.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <cstring>

void SDFrameTypeList::Fill(QComboBox *box, const SDFrameTableRef *list, unsigned skip, const QStringList &userNames,
                           const SDFrameFieldEntry *userLayout, const SDFrameFieldEntry *fallback)
{
    m_tables.clear();
    m_names.clear();
    m_fallback = fallback;
    for (int i = 0; list && list[i].name; ++i) {
        const char *name = list[i].name;
        if ((skip & SkipFilter) && std::strcmp(name, "Filter") == 0)
            continue;
        if ((skip & SkipAnyAndUser) &&
            (std::strcmp(name, "Any Command") == 0 || std::strcmp(name, "User Defined(48bit)") == 0))
            continue;
        m_tables.append(list[i].table);
        m_names.append(name);
    }
    // With three built-in entries, one of them skipped, and two user names, m_builtIn is 2 and the
    // user items are 2 and 3.
    m_builtIn = m_tables.size();
    for (const QString &user : userNames) {
        m_tables.append(userLayout);
        m_names.append(user.toUtf8());
    }
    // The owner hears no index change from the refill and has to load the new layout itself.
    const QSignalBlocker blocker(box);
    box->clear();
    for (const QByteArray &name : m_names)
        box->addItem(QString::fromUtf8(name));
    box->setCurrentIndex(0);
}

const SDFrameFieldEntry *SDFrameTypeList::Table(int index) const
{
    return index >= 0 && index < m_tables.size() && m_tables[index] ? m_tables[index] : m_fallback;
}

QByteArray SDFrameTypeList::Name(int index) const
{
    return index >= 0 && index < m_names.size() ? m_names[index] : QByteArray();
}
