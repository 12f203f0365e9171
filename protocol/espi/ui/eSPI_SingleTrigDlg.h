#pragma once

#include "protocol/espi/core/ESPILayout.h"
#include "protocol/ui/SingleTrigHostDlg.h"

class QString;

// "eSPI Trigger Settings": the one packet trigger of the eSPI module, edited
// by the eSPI trigger object of the trigger family (registered for trigger
// kind 21). The object's 55 bytes lie at record bytes 364-418.
class eSPI_SingleTrigDlg : public SingleTrigHostDlg
{
    Q_OBJECT
public:
    static constexpr int kTriggerKind = ESPILayout::kTrigBlockKind;
    static constexpr int kObjectOffset = 364;
    static constexpr int kObjectBytes = ESPILayout::kTrigObjectSize;

    // Copies the object (kObjectBytes) and the selection block
    // (kSelectionBytes).
    eSPI_SingleTrigDlg(const quint8 *object, const quint8 *selections, QWidget *parent = nullptr);

    // Whether a trigger family registered the object's editor; until one
    // does the page offers no packet trigger.
    static bool Available();

    // The dialog on the packet trigger of the parameter block `block`; when
    // the user accepts, the object, the selections and the set flag go into
    // the block and `label` (when given) gets the chosen command's label.
    // False, the block untouched, when the user cancels or no editor is
    // registered.
    static bool EditBlock(quint8 *block, QString *label, QWidget *parent);
};
