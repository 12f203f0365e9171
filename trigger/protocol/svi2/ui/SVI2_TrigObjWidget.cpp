/*
 * Builds the form for one packet condition and translates between its lists and buttons and the
 * event held by the object. LoadFromObject fills the form and StoreToObject writes it back; until
 * then a click or a list change alters only the form. SVT1 and SVT0 drive the two telemetry rows,
 * whose labels and items are rebuilt when either changes. The object's SVT and AUX checks enable
 * their groups or clear them.
 */
#include "trigger/protocol/svi2/ui/SVI2_TrigObjWidget.h"

#include "trigger/protocol/svi2/core/SVI2TriggerLayout.h"
#include "trigger/protocol/svi2/ui/SVI2_TrigObj.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace SVI2TriggerLayout;

namespace {

// A QIcon does not give back the path it was made from, so the path is kept on the button under
// this property for IconPath.
constexpr char kIconProperty[] = "svi2IconPath";
// The position is the operator code, so the order must follow the codes the event stores; the NOT
// buttons use the icons for Equal and NotEqual.
const char *const kOperatorIcons[] = {":image/res/RVO_EQU", ":image/res/RVO_NEQ", ":image/res/RVO_GRE",
                                      ":image/res/RVO_LEQ"};

void ShowIcon(QToolButton *button, int code)
{
    const QString path = QString::fromLatin1(kOperatorIcons[code & 3]);
    button->setIcon(QIcon(path));
    button->setProperty(kIconProperty, path);
}

// The value n of a list field: item n + 1, or -1 for "don't care".
int ListValue(const QComboBox *box)
{
    // An empty list has index -1 and gives -2, which StoreToObject also takes as "don't care",
    // since it tests for below 0.
    return box->currentIndex() - 1;
}

// Item value + 1 with care, the first item otherwise; a value the list has
// no item for (a stored current above FFh) shows "don't care" too, the
// record unchanged until the dialog stores it.
void ShowListValue(QComboBox *box, int value, bool care)
{
    // With care, 3 picks item 4. In the current list of 257 items, 100h would need item 257, one
    // past the end, and falls back to item 0.
    const int item = value + 1;
    box->setCurrentIndex(care && item > 0 && item < box->count() ? item : 0);
}

void FillVoltageList(QComboBox *box)
{
    box->clear();
    box->addItem(QStringLiteral("XXXh"));
    // The scale starts at 3.15 V and falls by 6.25 mV a step, and fabs drops the minus sign of the
    // difference: code 8 gives |0.05 - 3.15|, shown as 3.10000V.
    for (int i = 0; i <= kTelemetryBits; ++i)
        box->addItem(QString::asprintf("%Xh (%.5fV)", i, std::fabs(i * 6.25 / 1000 - 3.15)));
}

void FillCurrentList(QComboBox *box)
{
    box->clear();
    box->addItem(QStringLiteral("XXXh"));
    box->addItem(QStringLiteral("0h"));
    // Each step is 0.39 %, so FFh reads 99.45 %. This list ends at FFh, while the voltage list
    // runs to kTelemetryBits.
    for (int i = 1; i <= 0xFF; ++i)
        box->addItem(QString::asprintf("%Xh (%.2f%% IDDSpike)", i, i * 0.39));
}

} // namespace

// Builds the groups from top to bottom, fills the telemetry lists and connects the slots last, so
// no slot runs while the form is half built.
SVI2_TrigObjWidget::SVI2_TrigObjWidget(SVI2_TrigObj *object, QWidget *parent) : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("SVI2_TrigObjWidget"));
    setWindowTitle(tr("Form"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    // Thirteen rows share the clause area's event page: tight spacing.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);
    const auto tight = [](QGridLayout *grid) {
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setVerticalSpacing(1);
    };

    const auto label = [](QWidget *in, const char *name, const QString &text) {
        auto *l = new QLabel(text, in);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Items are given in value order with "don't care" first, because only the position is read
    // back, not the text.
    const auto list = [](QWidget *in, const char *name, const QStringList &items) {
        auto *box = new QComboBox(in);
        box->setObjectName(QLatin1String(name));
        box->addItems(items);
        return box;
    };
    const auto button = [](QWidget *in, const char *name) {
        auto *b = new QToolButton(in);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        ShowIcon(b, Equal);
        return b;
    };
    const QStringList bit{QStringLiteral("Xh"), QStringLiteral("0h"), QStringLiteral("1h")};

    gbSVDPacket = new QGroupBox(tr("SVD Packet"), this);
    gbSVDPacket->setObjectName(QStringLiteral("gbSVDPacket"));
    auto *svd = new QGridLayout(gbSVDPacket);
    tight(svd);
    bnNotSVD = button(gbSVDPacket, "bnNotSVD");
    svd->addWidget(bnNotSVD, 0, 0);
    cbVDD = list(gbSVDPacket, "cbVDD", {tr("Xh"), tr("Not VDD(0h)"), tr("VDD(1h)")});
    cbVDDNB = list(gbSVDPacket, "cbVDDNB", {tr("Xh"), tr("Not VDDNB(0h)"), tr("VDDNB(1h)")});
    cbPSI0_L = list(gbSVDPacket, "cbPSI0_L", bit);
    cbPSI1_L = list(gbSVDPacket, "cbPSI1_L", bit);
    cbTFN = list(gbSVDPacket, "cbTFN", bit);
    cbLoadLineSlopeTrim = list(gbSVDPacket, "cbLoadLineSlopeTrim",
                               {tr("Xh"), tr("Remove all LL droop(0h)"), tr("Initial LL Slope -40%(1h)"),
                                tr("Initial LL Slope -20%(2h)"), tr("Initial LL Slope(3h)"),
                                tr("Initial LL Slope +20%(4h)"), tr("Initial LL Slope +40%(5h)"),
                                tr("Initial LL Slope +60%(6h)"), tr("Initial LL Slope +80%(7h)")});
    cbOffsetTrim = list(gbSVDPacket, "cbOffsetTrim",
                        {tr("Xh"), tr("Remove all LL offset(0h)"), tr("Initial offset -25 mV(1h)"),
                         tr("Use Initial offset(2h)"), tr("Initial offset +25 mV(3h)")});
    const std::pair<const char *, QString> svdLabels[] = {
        {"label", tr("VDD")},   {"label_2", tr("VDDNB")}, {"label_3", tr("PSI0_L")},
        {"label_4", tr("PSI1_L")}, {"label_5", tr("TFN")},  {"label_6", tr("Load Line Slope Trim")},
        {"label_7", tr("Offset Trim")}};
    // Same order as svdLabels: one index r picks the label, the list and the grid row. A new field
    // needs both arrays, the count 7, and the rows of the line and the SVID list moved down.
    QComboBox *svdLists[] = {cbVDD, cbVDDNB, cbPSI0_L, cbPSI1_L, cbTFN, cbLoadLineSlopeTrim, cbOffsetTrim};
    for (int r = 0; r < 7; ++r) {
        svd->addWidget(label(gbSVDPacket, svdLabels[r].first, svdLabels[r].second), r, 1);
        svd->addWidget(svdLists[r], r, 2);
    }
    auto *line = new QFrame(gbSVDPacket);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    svd->addWidget(line, 7, 0, 1, 3);
    bnOperSVID = button(gbSVDPacket, "bnOperSVID");
    cbSVID = list(gbSVDPacket, "cbSVID", {QStringLiteral("XXh")});
    // Each step lowers the voltage by 6.25 mV: 0h is 1.55000V and F7h (247) is 0.00625V. F8h would
    // reach 0 V, so from there on the item says OFF.
    for (int i = 0; i <= 0xFF; ++i)
        cbSVID->addItem(i < 0xF8 ? QString::asprintf("%Xh(%1.05fV)", i, 1.55 - i * 0.00625)
                                 : QString::asprintf("%Xh(OFF)", i));
    svd->addWidget(bnOperSVID, 8, 0);
    svd->addWidget(label(gbSVDPacket, "label_8", tr("SVID")), 8, 1);
    svd->addWidget(cbSVID, 8, 2);
    outer->addWidget(gbSVDPacket);

    gbSVTPacket = new QGroupBox(tr("SVT Packet"), this);
    gbSVTPacket->setObjectName(QStringLiteral("gbSVTPacket"));
    auto *svt = new QGridLayout(gbSVTPacket);
    tight(svt);
    bnNotSVT = button(gbSVTPacket, "bnNotSVT");
    cbSVT1 = list(gbSVTPacket, "cbSVT1", bit);
    cbSVT0 = list(gbSVTPacket, "cbSVT0", bit);
    svt->addWidget(bnNotSVT, 0, 0);
    svt->addWidget(label(gbSVTPacket, "label_9", tr("SVT1")), 0, 1);
    svt->addWidget(cbSVT1, 0, 2);
    svt->addWidget(label(gbSVTPacket, "label_10", tr("SVT0")), 1, 1);
    svt->addWidget(cbSVT0, 1, 2);
    bnOperVDD = button(gbSVTPacket, "bnOperVDD");
    lbVDDVolt = label(gbSVTPacket, "lbVDDVolt", tr("VDD Voltage"));
    cbVDDVolt = list(gbSVTPacket, "cbVDDVolt", {});
    bnOperVDDNB = button(gbSVTPacket, "bnOperVDDNB");
    lbVDDNBVolt = label(gbSVTPacket, "lbVDDNBVolt", tr("VDDNB Voltage"));
    cbVDDNBVolt = list(gbSVTPacket, "cbVDDNBVolt", {});
    svt->addWidget(bnOperVDD, 2, 0);
    svt->addWidget(lbVDDVolt, 2, 1);
    svt->addWidget(cbVDDVolt, 2, 2);
    svt->addWidget(bnOperVDDNB, 3, 0);
    svt->addWidget(lbVDDNBVolt, 3, 1);
    svt->addWidget(cbVDDNBVolt, 3, 2);
    outer->addWidget(gbSVTPacket);

    gbAUX = new QGroupBox(tr("AUX"), this);
    gbAUX->setObjectName(QStringLiteral("gbAUX"));
    auto *aux = new QHBoxLayout(gbAUX);
    cbAUX = list(gbAUX, "cbAUX", bit);
    aux->addWidget(cbAUX);
    outer->addWidget(gbAUX);
    // The group stays hidden, and StoreToObject takes AUX from the object's check instead of from
    // cbAUX.
    gbAUX->hide();
    outer->addStretch(1);

    RefreshVDDVolt();
    RefreshVDDNBVolt();
    // Qt matches a slot such as on_bnNotSVD_clicked to the child with that object name, so this
    // must follow the naming of the widgets, and a renamed child loses its slot.
    QMetaObject::connectSlotsByName(this);
}

QComboBox *SVI2_TrigObjWidget::List(const char *name) const
{
    return findChild<QComboBox *>(QLatin1String(name));
}

QToolButton *SVI2_TrigObjWidget::Button(const char *name) const
{
    return findChild<QToolButton *>(QLatin1String(name));
}

QString SVI2_TrigObjWidget::IconPath(const QToolButton *button)
{
    return button ? button->property(kIconProperty).toString() : QString();
}

void SVI2_TrigObjWidget::RefreshVDDVolt()
{
    FillVoltageList(cbVDDVolt);
}

void SVI2_TrigObjWidget::RefreshVDDNBVolt()
{
    FillVoltageList(cbVDDNBVolt);
}

// Refills the second telemetry row for VDD Current as well as VDDNB Current, since that row shows
// either.
void SVI2_TrigObjWidget::RefreshVDDNBCurrent()
{
    FillCurrentList(cbVDDNBVolt);
}

// Rebuilds the event from the form; without an object it does nothing. A list at "don't care"
// leaves both its value and its care at 0, so no earlier setting of that field stays behind.
void SVI2_TrigObjWidget::StoreToObject()
{
    if (!m_object)
        return;
    SVI2TriggerEvent &e = m_object->event;
    const bool aux = m_object->AuxCheck();
    // The check alone decides AUX: on stores value 1 with full care, off stores 0 with none.
    e.aux = aux ? 1 : 0;
    e.auxCare = aux ? 0xFF : 0;
    e.notSvd = m_notSvd;
    e.notSvt = m_notSvt;
    e.svd = 0;
    e.svdCare = 0;
    // care is the field's mask in place and shift the position of its lowest bit; the mask also
    // cuts a value too wide for the field.
    const struct
    {
        QComboBox *box;
        quint16 care;
        int shift;
    } fields[] = {{cbVDD, kVdd, 9},  {cbVDDNB, kVddnb, 8}, {cbPSI0_L, kPsi0, 7},
                  {cbPSI1_L, kPsi1, 6}, {cbTFN, kTfn, 5},  {cbLoadLineSlopeTrim, kLoadLine, kLoadLineShift},
                  {cbOffsetTrim, kOffsetTrim, 0}};
    for (const auto &f : fields) {
        const int n = ListValue(f.box);
        if (n < 0)
            continue;
        // PSI0_L at 1h gives n = 1 and ORs in 1 << 7 = 80h. A field at 0h adds no value bit, but
        // its care bits still go in, which is what tells 0 from "don't care".
        e.svd = quint16(e.svd | ((n << f.shift) & f.care));
        e.svdCare = quint16(e.svdCare | f.care);
    }
    e.svidOperator = m_svidOperator;
    const int vid = ListValue(cbSVID);
    e.vid = vid < 0 ? 0 : quint8(vid);
    e.vidCare = vid < 0 ? 0 : 0xFF;
    e.svtBits = 0;
    e.svtBitsCare = 0;
    const int svt1 = ListValue(cbSVT1);
    const int svt0 = ListValue(cbSVT0);
    // SVT1 is bit 1 and SVT0 bit 0: SVT1 at 1h with SVT0 at Xh stores bits 2 and care 2.
    if (svt1 >= 0) {
        e.svtBits = quint8(e.svtBits | svt1 << 1);
        e.svtBitsCare |= 2;
    }
    if (svt0 >= 0) {
        e.svtBits = quint8(e.svtBits | svt0);
        e.svtBitsCare |= 1;
    }
    e.vddOperator = m_vddOperator;
    e.vddnbOperator = m_vddnbOperator;
    const int t1 = ListValue(cbVDDVolt);
    e.telemetry1 = t1 < 0 ? 0 : quint16(t1);
    e.telemetry1Care = t1 < 0 ? 0 : kTelemetryBits;
    const int t2 = ListValue(cbVDDNBVolt);
    e.telemetry2 = t2 < 0 ? 0 : quint16(t2);
    e.telemetry2Care = t2 < 0 ? 0 : kTelemetryBits;
}

void SVI2_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const SVI2TriggerEvent &e = m_object->event;
    // A care mask counts as true when any of its bits is set, so a partly cared field shows its
    // whole value.
    ShowListValue(cbVDD, (e.svd & kVdd) >> 9, e.svdCare & kVdd);
    ShowListValue(cbVDDNB, (e.svd & kVddnb) >> 8, e.svdCare & kVddnb);
    ShowListValue(cbPSI0_L, (e.svd & kPsi0) >> 7, e.svdCare & kPsi0);
    ShowListValue(cbPSI1_L, (e.svd & kPsi1) >> 6, e.svdCare & kPsi1);
    ShowListValue(cbTFN, (e.svd & kTfn) >> 5, e.svdCare & kTfn);
    ShowListValue(cbLoadLineSlopeTrim, (e.svd & kLoadLine) >> kLoadLineShift, e.svdCare & kLoadLine);
    ShowListValue(cbOffsetTrim, e.svd & kOffsetTrim, e.svdCare & kOffsetTrim);
    ShowListValue(cbSVID, e.vid, e.vidCare);
    // SVT1 and SVT0 choose the telemetry lists, which they leave at their
    // first item: the values come after them.
    ShowListValue(cbSVT1, (e.svtBits >> 1) & 1, e.svtBitsCare & 2);
    ShowListValue(cbSVT0, e.svtBits & 1, e.svtBitsCare & 1);
    ShowListValue(cbVDDVolt, e.telemetry1, e.telemetry1Care);
    ShowListValue(cbVDDNBVolt, e.telemetry2, e.telemetry2Care);
    ShowListValue(cbAUX, e.aux, e.auxCare);
    m_notSvd = e.notSvd;
    m_notSvt = e.notSvt;
    m_svidOperator = e.svidOperator & 3;
    m_vddOperator = e.vddOperator & 3;
    m_vddnbOperator = e.vddnbOperator & 3;
    UpdateIcons();
    // Runs after the lists and operators are set, since with the check off it puts the SVT part
    // back to its defaults. The object's event keeps its values until StoreToObject.
    RefreshSvtGroup();
    RefreshAuxGroup();
}

void SVI2_TrigObjWidget::ResetEditor()
{
    for (QComboBox *box : {cbVDD, cbVDDNB, cbPSI0_L, cbPSI1_L, cbTFN, cbLoadLineSlopeTrim, cbOffsetTrim, cbSVID,
                           cbSVT1, cbSVT0, cbVDDVolt, cbVDDNBVolt, cbAUX})
        box->setCurrentIndex(0);
    gbSVTPacket->setEnabled(true);
    gbAUX->setEnabled(false);
    m_notSvd = m_notSvt = 0;
    m_svidOperator = m_vddOperator = m_vddnbOperator = Equal;
    UpdateIcons();
    lbVDDVolt->setText(tr("VDD Voltage"));
    lbVDDNBVolt->setText(tr("VDDNB Voltage"));
}

// Switching on only enables the group; what an earlier switch-off cleared does not come back. A
// missing object counts as off.
void SVI2_TrigObjWidget::RefreshSvtGroup()
{
    const bool on = m_object && m_object->SvtCheck();
    gbSVTPacket->setEnabled(on);
    if (on)
        return;
    cbSVT1->setCurrentIndex(0);
    cbSVT0->setCurrentIndex(0);
    cbVDDVolt->setCurrentIndex(0);
    cbVDDNBVolt->setCurrentIndex(0);
    lbVDDVolt->setText(tr("VDD Voltage"));
    lbVDDNBVolt->setText(tr("VDDNB Voltage"));
    m_notSvt = 0;
    m_vddOperator = m_vddnbOperator = Equal;
    UpdateIcons();
}

void SVI2_TrigObjWidget::RefreshAuxGroup()
{
    const bool on = m_object && m_object->AuxCheck();
    gbAUX->setEnabled(on);
    if (!on)
        cbAUX->setCurrentIndex(0);
}

// The NOT flags are turned into Equal or NotEqual, while the operators are passed as codes. Call
// it after changing any of these five members, as the icons do not follow by themselves.
void SVI2_TrigObjWidget::UpdateIcons()
{
    ShowIcon(bnNotSVD, m_notSvd ? NotEqual : Equal);
    ShowIcon(bnNotSVT, m_notSvt ? NotEqual : Equal);
    ShowIcon(bnOperSVID, m_svidOperator);
    ShowIcon(bnOperVDD, m_vddOperator);
    ShowIcon(bnOperVDDNB, m_vddnbOperator);
}

void SVI2_TrigObjWidget::on_bnNotSVD_clicked()
{
    m_notSvd = !m_notSvd;
    UpdateIcons();
}

void SVI2_TrigObjWidget::on_bnNotSVT_clicked()
{
    m_notSvt = !m_notSvt;
    UpdateIcons();
}

void SVI2_TrigObjWidget::on_bnOperSVID_clicked()
{
    // Steps through the four codes in icon order; 3 + 1 = 4, masked with 3, wraps to 0.
    m_svidOperator = (m_svidOperator + 1) & 3;
    UpdateIcons();
}

void SVI2_TrigObjWidget::on_bnOperVDD_clicked()
{
    m_vddOperator = (m_vddOperator + 1) & 3;
    UpdateIcons();
}

void SVI2_TrigObjWidget::on_bnOperVDDNB_clicked()
{
    m_vddnbOperator = (m_vddnbOperator + 1) & 3;
    UpdateIcons();
}

// Runs for a change made in code too, so loading and resetting also choose the rows.
void SVI2_TrigObjWidget::on_cbSVT1_currentIndexChanged(int)
{
    ChooseTelemetryRows();
}

void SVI2_TrigObjWidget::on_cbSVT0_currentIndexChanged(int)
{
    ChooseTelemetryRows();
}

// SVT1 0 with SVT0 0 gives VDD voltage and VDD current; SVT1 0 with SVT0 1 gives VDDNB voltage and
// VDDNB current. Any other pair, including one with a "don't care", gives VDD voltage and VDDNB
// voltage.
void SVI2_TrigObjWidget::ChooseTelemetryRows()
{
    const int svt1 = ListValue(cbSVT1);
    const int svt0 = ListValue(cbSVT0);
    QString first = tr("VDD Voltage");
    QString second = tr("VDDNB Voltage");
    bool current = false;
    if (svt0 == 1 && svt1 == 0) {
        first = tr("VDDNB Voltage");
        second = tr("VDDNB Current");
        current = true;
    } else if (svt0 == 0 && svt1 == 0) {
        second = tr("VDD Current");
        current = true;
    }
    lbVDDVolt->setText(first);
    lbVDDNBVolt->setText(second);
    // Refilled on each change, even when the kind of list stays the same, so both rows fall back
    // to "don't care" rather than keep a value chosen under another meaning.
    RefreshVDDVolt();
    if (current)
        RefreshVDDNBCurrent();
    else
        RefreshVDDNBVolt();
}
