/*
 * Puts the trigger types in menu order, leaves out those the device does not show and marks the
 * rest as enabled, checked or followed by a separator.
 */
#include "page/core/TriggerMenuModel.h"

#include "trigger/core/LaTriggerTypes.h"

#include <algorithm>

namespace {
const char kContext[] = "LaToolBar";
constexpr int kExternalType = 6;
} // namespace

QList<int> TriggerMenuModel::MenuOrder()
{
    QList<int> order;
    for (int type = 0; type < LaTriggerTypes::kCount; ++type)
        order << type;
    // Sorting starts at kFirstProtocol, so the types before it keep their numeric places; the
    // stable sort leaves equal names in type order.
    std::stable_sort(order.begin() + LaTriggerTypes::kFirstProtocol, order.end(), [](int a, int b) {
        return QString::fromLatin1(LaTriggerTypes::SourceName(a)).toUpper() <
               QString::fromLatin1(LaTriggerTypes::SourceName(b)).toUpper();
    });
    return order;
}

QList<TriggerMenuEntry> TriggerMenuModel::Build(const QList<int> &shown, const QList<int> &enabled,
                                                int currentType, QString *checkedName)
{
    QList<TriggerMenuEntry> entries;
    *checkedName = LaTriggerTypes::Text(0, kContext);
    for (int type : MenuOrder()) {
        if (!LaTriggerTypes::IsSupported(shown, type))
            continue;
        TriggerMenuEntry entry{type, LaTriggerTypes::Text(type, kContext),
                               LaTriggerTypes::IsSupported(enabled, type), type == currentType,
                               type == kExternalType};
        // Reached only for shown types, so a current type that was filtered out leaves the name of
        // type 0 in place.
        if (entry.checked)
            *checkedName = entry.name;
        entries << entry;
    }
    return entries;
}
