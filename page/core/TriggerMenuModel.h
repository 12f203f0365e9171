#pragma once

#include <QList>
#include <QString>

// One entry of the toolbar's trigger menu.
struct TriggerMenuEntry
{
    int type;            // trigger type 0 to 29, the entry's data
    QString name;        // as shown
    bool enabled;        // the device offers the type's protocol
    bool checked;        // the current type
    bool separatorAfter; // after "External", before the bus triggers
};

// The entries of the trigger menu for a device.
class TriggerMenuModel
{
public:
    // Types 0 to 6 in their order, then the bus types sorted by their names
    // in upper case.
    static QList<int> MenuOrder();
    // The entries of the types that `shown` supports, in menu order; an
    // entry is enabled when `enabled` supports it too. `checkedName` gets the
    // name of the entry of currentType, or the translated "Free Run" when the
    // menu has none.
    static QList<TriggerMenuEntry> Build(const QList<int> &shown, const QList<int> &enabled, int currentType,
                                         QString *checkedName);
};
