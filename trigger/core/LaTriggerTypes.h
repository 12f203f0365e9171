#pragma once

#include <QtGlobal>

// The 30 logic-analyzer trigger types of the page toolbar, one row each:
// what kind of trigger it is, the logic-analyzer mode id the device runs it
// in and the prefix of its dialog title. The acquisition controller
// dispatches on the kind; the dialogs of each type join it through the
// controller's road table.
enum class LaTriggerKind
{
    Unused,        // type 18: no trigger of its own; re-applied as no trigger
    LogicAnalyzer, // 0, 1, 2, 4, 5, 6: the 412-byte LaDeviceTrigBlock
    StateMachine,  // 3: the state-machine program
    I2S,           // 9: a dialog without a clause program
    Protocol,      // the protocol triggers of 7 to 29
};

struct LaTriggerTypeRow
{
    int type;
    LaTriggerKind kind;
    quint32 laModeId;        // 0: the type selects none of its own
    const char *titlePrefix; // untranslated; empty for types without a dialog
    bool hasDialog;
    // Re-applying without a dialog passes the caller's no-threshold flag to
    // the mode selection (otherwise the thresholds are always sent again).
    bool reapplyKeepsThresholds;
};

namespace LaTriggerTypes {
constexpr int kCount = 30;
constexpr int kNoTrigger = 0;
constexpr int kTriggerInput = 6;
constexpr int kFirstProtocol = 7;
constexpr quint32 kLaModeId = 300;

// Row of a type; types outside 0 to 29 give the row of type 18.
const LaTriggerTypeRow &Row(int type);
bool IsValid(int type);
} // namespace LaTriggerTypes
