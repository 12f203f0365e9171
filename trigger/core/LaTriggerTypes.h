#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The 30 logic-analyzer trigger types of the page toolbar, one row each and
// every fact about a type in its row: the kind the acquisition controller
// dispatches on, the LA mode ids, the name the menus show, the prefix of its
// dialog title, the device protocol it needs, and how a capture with it is
// recorded. The dialogs of each type join the controller through the road
// table (LaTriggerRoad.h).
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
    // The LA mode id the type's dialog and its re-apply select; 0: none of
    // its own.
    quint32 laModeId;
    // The LA mode id a quick environment selects for the type; 0: no quick
    // environment has it. Serial flash (20) differs from its laModeId.
    quint32 quickModeId;
    // The name of the trigger menus and the quick-setting dialog; types 0 to
    // 6 are translated (marked in the context "LaToolBar"), the bus names
    // shown as they stand.
    const char *name;
    const char *titlePrefix; // untranslated; empty for types without a dialog
    // The device protocol id the type needs: 0 none; -1 for the parallel
    // clause trigger, which no device lists.
    int protocolId;
    // Offered in the menus at all (18 and 19 never are).
    bool offered;
    bool hasDialog;
    // Re-applying without a dialog passes the caller's no-threshold flag to
    // the mode selection (otherwise the thresholds are always sent again).
    bool reapplyKeepsThresholds;
    // SD storage traffic: the conversion reads protocol words (job kind 2).
    bool storage;
    // The capture records the logic-analyzer channels as they are; the other
    // types do not record channels 32 to 35.
    bool laChannels;
};

namespace LaTriggerTypes {
constexpr int kCount = 30;
constexpr int kNoTrigger = 0;
constexpr int kSingleLevel = 1;
constexpr int kMultiLevel = 2;
constexpr int kStateMachine = 3;
constexpr int kPulseWidth = 4;
constexpr int kPatternTimeout = 5;
constexpr int kTriggerInput = 6;
constexpr int kFirstProtocol = 7;
constexpr quint32 kLaModeId = 300;
// The translation context of the names of types 0 to 6.
constexpr const char *kNameContext = "LaToolBar";

// Row of a type; types outside 0 to 29 give the row of type 18.
const LaTriggerTypeRow &Row(int type);
bool IsValid(int type);

// The untranslated name; null outside 0 to 29.
const char *SourceName(int type);
// The name as shown: translated in `context` for types 0 to 6; empty outside
// 0 to 29.
QString Text(int type, const char *context);
// The protocol id a type needs (its row's); -1 outside 0 to 29.
int ProtocolId(int type);
// Whether a device whose protocol list is `protocols` can run the type:
// the types that need no protocol always, the bus triggers when their id is
// listed, 18, 19 and any other value never.
bool IsSupported(const QList<int> &protocols, int type);
// Whether a capture with the record's type records the LA channels as they
// are. A type outside 0 to 29 (a damaged record) runs as no trigger, so it
// records them as type 0 does.
bool RecordsLaChannels(int type);
} // namespace LaTriggerTypes
