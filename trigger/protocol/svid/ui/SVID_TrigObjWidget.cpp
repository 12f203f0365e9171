/*
 * Builds and runs the form on which one SVID event is edited. LoadFromObject() shows the object's
 * event in the lists and payload edits, and StoreToObject() reads them back, so edits reach the
 * event only on a store. Lists carry their field value as item data, with -1 for "don't care",
 * while the two not-equal choices live in flags that the buttons toggle. The ALERT and AUX options
 * belong to the object, and the Apply methods bring the rows into line with them. The grid between
 * the rows is painted by the widget itself.
 */
#include "trigger/protocol/svid/ui/SVID_TrigObjWidget.h"

#include "trigger/core/BitPattern.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/svid/core/SVIDTriggerLayout.h"
#include "trigger/protocol/svid/ui/SVID_TrigObj.h"
#include "trigger/ui/cInputEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

using namespace SVIDTriggerLayout;

namespace {

constexpr char kEqualIcon[] = ":image/res/RVO_EQU";
constexpr char kNotEqualIcon[] = ":image/res/RVO_NEQ";
// A QIcon does not give back the path it was made from, so the path is kept on the button as a
// dynamic property.
constexpr char kIconProperty[] = "svidIconPath";

// SVID command codes 0-9 by name; the vendor codes from 0Ah show their
// code alone.
const char *const kSvidCommandNames[] = {"Extended", "SetVID-Fast", "SetVID-Slow", "SetVID-Decay", "SetPS",
                                         "SetRegADR", "SetRegDAT",   "GetReg",      "Test Mode",    "SetWP"};

QString HexItem(int code)
{
    return QString::asprintf("%02Xh", code);
}

// The item of a list whose data is d, the first ("don't care") for a field
// without care; a value no item carries leaves the list as it is.
void ShowSvidField(QComboBox *box, quint8 value, quint8 care)
{
    // Any non-zero care counts as a set field, so the value is then looked up by item data and not
    // by position.
    if (!care) {
        box->setCurrentIndex(0);
        return;
    }
    const int at = box->findData(int(value));
    if (at >= 0)
        box->setCurrentIndex(at);
}

// A list's field: its item's data and a care of 0xFF, or 0 and 0 for
// "don't care".
void ReadSvidField(const QComboBox *box, quint8 &value, quint8 &care)
{
    const int d = box->currentData().toInt();
    value = d < 0 ? 0 : quint8(d);
    care = d < 0 ? 0 : 0xFF;
}

// Shifts the pattern in from its first, highest bit. An 'X' leaves both bits 0, so a masked bit
// never holds a stray 1 in value. The bits 1010XXXX give value 0xA0 and care 0xF0.
void ReadSvidPayload(const QLineEdit *edit, quint8 &value, quint8 &care)
{
    const BitPattern pattern = ReadTriggerPattern(edit->text(), 8);
    value = 0;
    care = 0;
    for (int i = 0; i < 8; ++i) {
        value = quint8(value << 1);
        care = quint8(care << 1);
        if (pattern.bits[i] != 'X') {
            care |= 1;
            value |= pattern.bits[i] == '1' ? 1 : 0;
        }
    }
}

// The way back from ReadSvidPayload(): value and care become one 8-bit pattern, then text.
QString SvidPayloadText(quint8 value, quint8 care)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, care, 8), 16));
}

} // namespace

SVID_TrigObjWidget::SVID_TrigObjWidget(SVID_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("SVID_TrigObjWidget"));
    setWindowTitle(tr("Form"));
    resize(330, 372);
    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    glContent = new QGridLayout;
    glContent->setObjectName(QStringLiteral("glContent"));
    glContent->setHorizontalSpacing(12);
    glContent->setVerticalSpacing(12);
    outer->addLayout(glContent, 0, 0);
    outer->setRowStretch(1, 1);

    const QFont arial(QStringLiteral("Arial"), 9);
    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto list = [this](const char *name) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    const auto notButton = [this](const char *name) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        return button;
    };
    const auto payload = [this, &arial](const char *name) {
        auto *edit = new cInputEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setFont(arial);
        return edit;
    };

    lbAddress = label("lbAddress", tr("Address"));
    cbAddress = list("cbAddress");
    lbCommand = label("lbCommand", tr("Command"));
    bnNotCmd = notButton("bnNotCmd");
    cbCommand = list("cbCommand");
    lbMasterPayload = label("lbMasterPayload", tr("Master Payload"));
    bnNotMasterPayload = notButton("bnNotMasterPayload");
    lbAlert = label("lbAlert", tr("When Alert"));
    cbAlert = list("cbAlert");
    lbACK = label("lbACK", tr("ACK"));
    cbAck = list("cbAck");
    lbSlavePayload = label("lbSlavePayload", tr("Slave Payload"));
    lbAUX = label("lbAUX", tr("When AUX"));
    cbAUX = list("cbAUX");
    m_master = payload("edMasterPayload");
    m_slave = payload("edSlavePayload");

    auto *command = new QHBoxLayout;
    command->addWidget(lbCommand);
    command->addWidget(bnNotCmd);
    auto *master = new QHBoxLayout;
    master->setObjectName(QStringLiteral("hlMasterPayload"));
    master->addWidget(lbMasterPayload);
    master->addWidget(bnNotMasterPayload);
    glContent->addWidget(lbAddress, 0, 0);
    glContent->addWidget(cbAddress, 0, 1);
    glContent->addLayout(command, 1, 0);
    glContent->addWidget(cbCommand, 1, 1);
    glContent->addLayout(master, 2, 0);
    glContent->addWidget(m_master, 2, 1);
    glContent->addWidget(lbAlert, 3, 0);
    glContent->addWidget(cbAlert, 3, 1);
    glContent->addWidget(lbACK, 4, 0);
    glContent->addWidget(cbAck, 4, 1);
    glContent->addWidget(lbSlavePayload, 5, 0);
    glContent->addWidget(m_slave, 5, 1);
    glContent->addWidget(lbAUX, 6, 0);
    glContent->addWidget(cbAUX, 6, 1);

    cbAddress->addItem(tr("XXh Don't care"), -1);
    // Item data is the address itself, but the "don't care" item shifts positions by one: address
    // 0 is at index 1. Look items up with findData(), not by index.
    for (int a = 0; a < kAllCall; ++a)
        cbAddress->addItem(HexItem(a), a);
    cbAddress->addItem(tr("0Fh All Call"), kAllCall);
    cbCommand->addItem(tr("XXh Don't care"), -1);
    for (int c = 0; c < kCommandCodes; ++c) {
        const int named = int(sizeof kSvidCommandNames / sizeof kSvidCommandNames[0]);
        // The bound keeps the name table from being read past its ten entries: code 3 shows "03h
        // SetVID-Decay", code 10 just "0Ah".
        cbCommand->addItem(c < named ? HexItem(c) + QLatin1Char(' ') + QLatin1String(kSvidCommandNames[c])
                                     : HexItem(c),
                           c);
    }
    for (QComboBox *levels : {cbAlert, cbAUX}) {
        levels->addItem(tr("X Don't care"), -1);
        levels->addItem(tr("0 Low"), 0);
        levels->addItem(tr("1 High"), 1);
    }
    cbAck->addItem(tr("X Don't care"), -1);
    cbAck->addItem(tr("0 Error on all call"), 0);
    cbAck->addItem(tr("1 NAK"), 1);
    cbAck->addItem(tr("2 ACK"), 2);
    cbAck->addItem(tr("3 Reject"), 3);

    // The AUX row is created and filled although it is hidden, so the load, reset and option code
    // can use its widgets without checking for them.
    lbAUX->hide();
    cbAUX->hide();
    for (QToolButton *button : {bnNotCmd, bnNotMasterPayload}) {
        button->setIcon(QIcon(QStringLiteral(":/image/res/RVO_EQU.png")));
        button->setProperty(kIconProperty, QString::fromLatin1(kEqualIcon));
    }
    // Connects the on_<name>_clicked slots by the buttons' object names, so it must come after the
    // buttons exist and are named. Renaming a button or its slot on one side only leaves the click
    // without effect.
    QMetaObject::connectSlotsByName(this);
}

QString SVID_TrigObjWidget::IconPath(const QToolButton *button)
{
    return button ? button->property(kIconProperty).toString() : QString();
}

// Every field of the form is taken over at once. The AUX list is not read: the object's AUX option
// alone decides that level, so the option must be set before the store.
void SVID_TrigObjWidget::StoreToObject()
{
    if (!m_object)
        return;
    SVIDTriggerEvent &e = m_object->event;
    ReadSvidField(cbAck, e.ack, e.ackCare);
    ReadSvidField(cbAlert, e.alert, e.alertCare);
    ReadSvidField(cbAddress, e.address, e.addressCare);
    ReadSvidField(cbCommand, e.command, e.commandCare);
    // With the AUX line in use every event asks for it high.
    e.aux = m_object->AuxOption() ? 1 : 0;
    e.auxCare = m_object->AuxOption() ? 0xFF : 0;
    e.payloadNotEqual = m_payloadNotEqual;
    e.commandNotEqual = m_commandNotEqual;
    ReadSvidPayload(m_master, e.master, e.masterCare);
    ReadSvidPayload(m_slave, e.slave, e.slaveCare);
}

void SVID_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const SVIDTriggerEvent &e = m_object->event;
    ShowSvidField(cbAck, e.ack, e.ackCare);
    ShowSvidField(cbAlert, e.alert, e.alertCare);
    ShowSvidField(cbAddress, e.address, e.addressCare);
    ShowSvidField(cbCommand, e.command, e.commandCare);
    ShowSvidField(cbAUX, e.aux, e.auxCare);
    m_payloadNotEqual = e.payloadNotEqual;
    m_commandNotEqual = e.commandNotEqual;
    m_master->setText(SvidPayloadText(e.master, e.masterCare));
    m_slave->setText(SvidPayloadText(e.slave, e.slaveCare));
    // Comes after the alert list is filled: with the option off it puts the list back to "don't
    // care", whatever the event holds. The event itself is not changed here.
    ApplyAlertOption();
    UpdateNotIcons();
}

// Clears only what the form shows. The object's event keeps its values until the next
// StoreToObject().
void SVID_TrigObjWidget::ResetEditor()
{
    for (QComboBox *box : {cbAddress, cbCommand, cbAlert, cbAck, cbAUX})
        box->setCurrentIndex(0);
    cbAUX->setEnabled(false);
    m_master->setText(QStringLiteral("XXh"));
    m_slave->setText(QStringLiteral("XXh"));
    m_payloadNotEqual = false;
    m_commandNotEqual = false;
    UpdateNotIcons();
}

// A missing object counts as the option being off. Switching the option on only enables the row
// and leaves the list where it stands.
void SVID_TrigObjWidget::ApplyAlertOption()
{
    const bool on = m_object && m_object->AlertOption();
    lbAlert->setEnabled(on);
    cbAlert->setEnabled(on);
    if (!on)
        cbAlert->setCurrentIndex(0);
}

void SVID_TrigObjWidget::ApplyAuxOption()
{
    const bool on = m_object && m_object->AuxOption();
    lbAUX->setEnabled(on);
    cbAUX->setEnabled(on);
    if (!on)
        cbAUX->setCurrentIndex(0);
}

void SVID_TrigObjWidget::HideAuxRow()
{
    lbAUX->hide();
    cbAUX->hide();
    m_auxHidden = true;
    // RowLines() returns one line fewer from now on, so the grid has to be painted again.
    update();
}

void SVID_TrigObjWidget::UpdateNotIcons()
{
    // Icon and property change together, so IconPath() reports the icon last set here.
    const auto show = [](QToolButton *button, bool notEqual) {
        const QString path = QString::fromLatin1(notEqual ? kNotEqualIcon : kEqualIcon);
        button->setIcon(QIcon(path));
        button->setProperty(kIconProperty, path);
    };
    show(bnNotMasterPayload, m_payloadNotEqual);
    show(bnNotCmd, m_commandNotEqual);
}

// Flips the flag in the form only; the event learns of it in StoreToObject().
void SVID_TrigObjWidget::on_bnNotMasterPayload_clicked()
{
    m_payloadNotEqual = !m_payloadNotEqual;
    UpdateNotIcons();
}

void SVID_TrigObjWidget::on_bnNotCmd_clicked()
{
    m_commandNotEqual = !m_commandNotEqual;
    UpdateNotIcons();
}

// Each line lies midway between one label's bottom and the next one's top: 30 and 41 give y = 35
// in whole numbers. Six labels make five gaps.
QVector<int> SVID_TrigObjWidget::RowLines() const
{
    const QLabel *rows[] = {lbAddress, lbCommand, lbMasterPayload, lbAlert, lbACK, lbSlavePayload};
    QVector<int> lines;
    const int gaps = int(sizeof rows / sizeof rows[0]) - 1;
    // The AUX row hidden, the last gap is not drawn.
    for (int k = 0; k < gaps - (m_auxHidden ? 1 : 0); ++k)
        lines << (rows[k]->geometry().bottom() + rows[k + 1]->geometry().top()) / 2;
    return lines;
}

// Works from the current widget geometry on each paint, so the grid follows a resize. The frame
// stands 5 pixels outside the address and slave payload rows; the AUX row is not part of it.
void SVID_TrigObjWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    const QRect l = lbAddress->geometry();
    const QRect c = cbAddress->geometry();
    const QRect s = lbSlavePayload->geometry();
    const int left = l.left() - 5;
    const int right = c.right() + 5;
    const int top = l.top() - 5;
    const int bottom = s.bottom() + 5;
    QPainterPath path;
    const auto across = [&](int y) {
        path.moveTo(left, y);
        path.lineTo(right, y);
    };
    across(top);
    across(bottom);
    for (int y : RowLines())
        across(y);
    // The middle upright runs between the labels and the lists: a label ending at x = 95 and a
    // list starting at 108 put it at 101.
    for (int x : {left, (l.right() + c.left()) / 2, right}) {
        path.moveTo(x, top);
        path.lineTo(x, bottom);
    }
    QPainter painter(this);
    painter.setPen(QColor(Qt::lightGray));
    painter.drawPath(path);
}
