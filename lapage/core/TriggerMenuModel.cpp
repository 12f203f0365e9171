/*
 * Builds the trigger type menu as plain data: MenuOrder fixes the sequence, and Build drops the
 * types the shown list cannot support and carries support under the enabled list as a flag.
 */
#include "lapage/core/TriggerMenuModel.h"

#include "device/core/TriggerTypeNames.h"
#include "lapage/core/TriggerTypeSupport.h"

#include <algorithm>

namespace {
const char kContext[] = "LaToolBar";
constexpr int kExternalType = 6;
} // namespace

QList<int> TriggerMenuModel::MenuOrder()
{
    QList<int> order;
    for (int type = 0; type < kTriggerTypeCount; ++type)
        order << type;
    // Types below kFirstBusTriggerType keep their numeric places in front; the rest go by
    // upper-cased source name, equal names staying in numeric order.
    std::stable_sort(order.begin() + kFirstBusTriggerType, order.end(), [](int a, int b) {
        return QString::fromLatin1(TriggerTypeSourceName(a)).toUpper() <
               QString::fromLatin1(TriggerTypeSourceName(b)).toUpper();
    });
    return order;
}

// checkedName must point to a string; it keeps the text of type 0 when currentType is not listed.
QList<TriggerMenuEntry> TriggerMenuModel::Build(const QList<int> &shown, const QList<int> &enabled,
                                                int currentType, QString *checkedName)
{
    QList<TriggerMenuEntry> entries;
    *checkedName = TriggerTypeText(0, kContext);
    for (int type : MenuOrder()) {
        if (!IsTriggerTypeSupported(shown, type))
            continue;
        TriggerMenuEntry entry{type, TriggerTypeText(type, kContext), IsTriggerTypeSupported(enabled, type),
                               type == currentType, type == kExternalType};
        if (entry.checked)
            *checkedName = entry.name;
        entries << entry;
    }
    return entries;
}
