/*
 * Edits a MSG trigger condition with two sets of radio buttons, one for the message kind and one
 * for the direction. Both sets lie in one array, kinds first, so loading, storing and translating
 * all address a direction at `kKindCount` plus its index. The object names and captions come from
 * parallel tables.
 */
#include "protocol/uhsii/ui/cUHSII_MSGTrig.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

// Named apart from the library's other sources (unity batches).
namespace UHSIIMsgTrigParts {
// Entry i names the button of ErrorKind i, so a reordering must follow the kind table that
// supplies the captions.
const char *const kKindNames[] = {"m_MSG_Err_All",     "m_MSG_Err_FCREQ", "m_MSG_Err_FCRDY", "m_MSG_Err_AMSG",
                                  "m_MSG_Err_AnySTAT", "m_MSG_Err_STAT1", "m_MSG_Err_STAT2"};
const char *const kDirectionNames[] = {"m_MSG_Dir_Any", "m_MSG_Dir_FromHost", "m_MSG_Dir_FromCard"};
// Only marked for translation here; Retranslate looks the texts up each time it runs, so they can
// follow a language change.
const char *const kDirectionCaptions[] = {QT_TRANSLATE_NOOP("cUHSII_MSGTrig", "Any"),
                                          QT_TRANSLATE_NOOP("cUHSII_MSGTrig", "From Host"),
                                          QT_TRANSLATE_NOOP("cUHSII_MSGTrig", "From Card")};
static_assert(sizeof kKindNames / sizeof *kKindNames == cUHSII_MSGTrigData::kKindCount, "a button per kind");
} // namespace UHSIIMsgTrigParts

cUHSII_MSGTrig::cUHSII_MSGTrig(const cUHSII_MSGTrigData &record, QWidget *parent)
    : UHSIIRecordDialog(record, parent)
{
    using namespace UHSIIMsgTrigParts;
    for (int i = 0; i < cUHSII_MSGTrigData::kKindCount; ++i) {
        m_buttons[i] = new QRadioButton(this);
        m_buttons[i]->setObjectName(QLatin1String(kKindNames[i]));
        Body()->addWidget(m_buttons[i]);
    }
    // Radio buttons exclude each other among siblings; the group box as parent keeps a chosen
    // direction from unchecking the chosen kind.
    m_directionGroup = new QGroupBox(this);
    m_directionGroup->setObjectName(QStringLiteral("groupBox"));
    auto *column = new QVBoxLayout(m_directionGroup);
    for (int i = 0; i < kDirections; ++i) {
        // A reference to the array slot, so the assignment below fills it: with seven kinds, From
        // Host (i = 1) lands at index 8.
        QRadioButton *&button = m_buttons[cUHSII_MSGTrigData::kKindCount + i];
        button = new QRadioButton(m_directionGroup);
        button->setObjectName(QLatin1String(kDirectionNames[i]));
        column->addWidget(button);
    }
    Body()->addWidget(m_directionGroup);
    FinishForm();
    LoadControls();
}

void cUHSII_MSGTrig::LoadControls()
{
    CheckOnly(m_buttons, cUHSII_MSGTrigData::kKindCount, m_record.ErrorKind());
    CheckOnly(m_buttons + cUHSII_MSGTrigData::kKindCount, kDirections, m_record.Direction());
}

void cUHSII_MSGTrig::StoreControls()
{
    m_record.SetErrorKind(FirstChecked(m_buttons, cUHSII_MSGTrigData::kKindCount, m_record.ErrorKind()));
    m_record.SetDirection(
        FirstChecked(m_buttons + cUHSII_MSGTrigData::kKindCount, kDirections, m_record.Direction()));
}

void cUHSII_MSGTrig::Retranslate()
{
    using namespace UHSIIMsgTrigParts;
    setWindowTitle(QCoreApplication::translate("cUHSII_MSGTrig", "Trigger On Message Packet (MSG)  "));
    for (int i = 0; i < cUHSII_MSGTrigData::kKindCount; ++i)
        m_buttons[i]->setText(
            QCoreApplication::translate("cUHSII_MSGTrig", cUHSII_MSGTrigData::KindAt(i).caption));
    m_directionGroup->setTitle(QCoreApplication::translate("cUHSII_MSGTrig", "Check Direction"));
    for (int i = 0; i < kDirections; ++i)
        m_buttons[cUHSII_MSGTrigData::kKindCount + i]->setText(
            QCoreApplication::translate("cUHSII_MSGTrig", kDirectionCaptions[i]));
}
