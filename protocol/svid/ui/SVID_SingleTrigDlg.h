#pragma once

#include "protocol/svid/core/SVIDLayout.h"
#include "protocol/ui/SingleTrigHostDlg.h"

class cSVIDParam;

// "SVID Trigger Settings": the packet trigger of the SVID module, edited by
// the SVID trigger object of the trigger family (registered for trigger
// kind 23). The object's 8-byte entry lies at record bytes 360-367.
class SVID_SingleTrigDlg : public SingleTrigHostDlg
{
    Q_OBJECT
public:
    static constexpr int kTriggerKind = SVIDLayout::kTrigBlockKind;
    static constexpr int kObjectOffset = 360;
    static constexpr int kObjectBytes = 8;
    // Selection byte 0: the mode byte of object 0.
    static constexpr int kObjectModeSelection = 0;

    // Copies the entry (kObjectBytes) and the selections (kSelectionBytes).
    SVID_SingleTrigDlg(const quint8 *entry, const quint8 *selections, QWidget *parent = nullptr);

    // Whether a trigger family registered the object's editor; until one
    // does the page offers no packet trigger.
    static bool Available();

    // The dialog on the packet trigger of `param`: object 0 in use, set
    // before when the parameters say it was edited. When the user accepts,
    // the entry goes into the parameters, which are marked edited. False,
    // the parameters untouched, when the user cancels or no editor is
    // registered.
    static bool EditParam(cSVIDParam *param, QWidget *parent);
};
