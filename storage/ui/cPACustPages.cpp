/*
 * Builds the pages on which a user edits a custom channel record for an eMMC probe, an SD probe or
 * LA leads. A constructor copies the record it is given, creates the controls and fills them from
 * that copy. Edits then live in the controls alone until SettingOK reads them back into the copy
 * and closes the page, after which GetRecord returns the result. A read-only eMMC or LA page skips
 * the write-back, so its record leaves as SettingOK found it. The helpers at the top give the
 * pages a common font, window setup, picture view and threshold row.
 */
#include "storage/ui/cPACustPages.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/ui/StorageResources.h"
#include "storage/ui/cSetQGraphImg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsView>
#include <QGridLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace PACustPageParts {
// The font is built on the first call, not during static initialisation, because a QFont needs the
// application object to exist.
const QFont &PageFont()
{
    static const QFont font(QStringLiteral("Arial"), 10, QFont::Normal);
    return font;
}
// Threshold kinds of the selector: 0 to 6000 mV for the probes, -6000 to
// 6000 mV for LA leads.
constexpr int kProbeThresholdType = 3;
constexpr int kLeadsThresholdType = 2;
// The pin selectors: a column right of the drawing, 35 pixels apart.
constexpr int kPinX = 600;
// Pin k starts at y = 20 + 35 * k. With a height of 29 this leaves 6 pixels between neighbours,
// and pin 11 ends at y = 433, just above the lower edge of the eMMC drawing at 439.
constexpr int kPinY = 20;
constexpr int kPinStep = 35;
constexpr int kPinWidth = 101;
constexpr int kPinHeight = 29;
// The connector lines reach 30 pixels left of a selector, 4 pixels wide.
constexpr int kConnectorLength = 30;
// A line starts at x = 600 - 30 = 570, slightly under the picture view whose right edge is 573, so
// no gap shows between drawing and line.
constexpr int kConnectorWidth = 4;

// The page owns the host widget and the host owns the returned grid, so callers delete neither. A
// widget added to the grid is reparented to the host and moves with it.
QGridLayout *ThresholdArea(QWidget *page, const QRect &area)
{
    auto *host = new QWidget(page);
    host->setObjectName(QStringLiteral("m_ThresArea"));
    host->setGeometry(area);
    auto *grid = new QGridLayout(host);
    grid->setObjectName(QStringLiteral("m_ThresGridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

void SetupPage(QWidget *page, const QSize &size, const QString &title)
{
    page->setFont(PageFont());
    page->setWindowFlags(page->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    page->resize(size);
    page->setMinimumSize(size);
    page->setWindowTitle(title);
}

QGraphicsView *PictureView(QWidget *page, const QRect &area)
{
    auto *view = new QGraphicsView(page);
    view->setObjectName(QStringLiteral("m_Image"));
    view->setGeometry(area);
    return view;
}
} // namespace PACustPageParts

using namespace PACustPageParts;

// The cast to qint16 keeps the value for both threshold kinds used here, which reach 6000 mV
// either way; a kind going beyond 32767 would need a wider type.
cThresWidget *AddPageThreshold(QWidget *page, QGridLayout *grid, int type, qint32 threshold)
{
    auto *thres = new cThresWidget(page);
    grid->addWidget(thres, 0, 0);
    thres->SetType(type);
    thres->SetEnabled(true);
    thres->SetThreshold(qint16(threshold));
    return thres;
}

// --- eMMC probe -----------------------------------------------------------

cPACustMMC::cPACustMMC(const ProbeChannelRecord &record, bool readOnly)
    : m_record(record), m_readOnly(readOnly)
{
    initStorageResources();
    SetupPage(this, QSize(717, 587), tr("Custom defined eMMC Channles"));
    m_Image = PictureView(this, QRect(QPoint(23, 19), QPoint(573, 439)));
    // A selector is created for each pin in both modes. On a read-only page it stays hidden and
    // empty, but its geometry still tells ConnectorLine where the pin is.
    for (int pin = 0; pin < EmmcPins::kPins; ++pin) {
        const QRect place(kPinX, kPinY + kPinStep * pin, kPinWidth, kPinHeight);
        auto *selector = new QComboBox(this);
        // The pin number is padded to two digits: pin 3 becomes m_CB_Ch03.
        selector->setObjectName(QStringLiteral("m_CB_Ch%1").arg(pin, 2, 10, QLatin1Char('0')));
        selector->setGeometry(place);
        m_pins[pin] = selector;
        if (!readOnly) {
            // The loop includes kNoLine itself, so a selector's index equals the row in
            // EmmcProbeLines. LoadRecord, SettingOK and ConnectedPins rely on this and pass
            // indexes as rows without translating them; sorting or skipping entries would break
            // all three.
            for (int row = 0; row <= EmmcPins::kNoLine; ++row)
                selector->addItem(QLatin1String(EmmcProbeLines[row].name));
            continue;
        }
        selector->hide();
        auto *text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("m_TX_Ch%1").arg(pin, 2, 10, QLatin1Char('0')));
        text->setGeometry(place);
        text->setFont(selector->font());
        text->setReadOnly(true);
        m_pinTexts[pin] = text;
    }
    // The selectors are filled before their signals are connected, so loading the record requests
    // no repaints.
    LoadRecord();
    // Any change of a pin moves its connector line.
    for (QComboBox *selector : m_pins)
        connect(selector, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { update(); });
    // As a member, the loader is destroyed before the QWidget base deletes the child widgets, so
    // it can still detach its scene from a live view.
    m_picture = std::make_unique<cSetQGraphImg>(this, m_Image,
                                                QStringList{QStringLiteral(":/image/res/KDN/Cust_eMMC.png")});
    m_picture->ShowImage(0);
    m_thres = AddPageThreshold(this, ThresholdArea(this, QRect(0, 450, 717, 130)), kProbeThresholdType,
                               m_record.head.iThreshold);
}

// Defined here because the header only forward-declares cSetQGraphImg, and unique_ptr needs the
// complete type to delete it.
cPACustMMC::~cPACustMMC() = default;

void cPACustMMC::LoadRecord()
{
    int rows[EmmcPins::kPins];
    EmmcPins::LoadRows(m_record, rows);
    for (int pin = 0; pin < EmmcPins::kPins; ++pin) {
        if (m_readOnly)
            m_pinTexts[pin]->setText(QLatin1String(EmmcProbeLines[rows[pin]].name));
        else
            m_pins[pin]->setCurrentIndex(rows[pin]);
    }
}

QVector<int> cPACustMMC::ConnectedPins() const
{
    QVector<int> pins;
    for (int pin = 0; pin < EmmcPins::kPins; ++pin) {
        // A read-only page has no selector entries to ask, so the shown text decides. This depends
        // on the kNoLine row of EmmcProbeLines being named "---"; renaming it would make free pins
        // look connected.
        const bool connected = m_readOnly ? m_pinTexts[pin]->text() != QLatin1String("---")
                                          : m_pins[pin]->currentIndex() != EmmcPins::kNoLine;
        if (connected)
            pins << pin;
    }
    return pins;
}

QLine cPACustMMC::ConnectorLine(int pin) const
{
    const QRect r = m_pins[pin]->geometry();
    // QRect::bottom() is top + height - 1, so the added 1 restores the height. For pin 0 that
    // gives 20 + 29 / 2 = 34, and the line runs from (570, 34) to (600, 34).
    const int y = r.top() + (r.bottom() - r.top() + 1) / 2;
    return QLine(r.left() - kConnectorLength, y, r.left(), y);
}

void cPACustMMC::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(ConnectorColor(), kConnectorWidth));
    // The pins are collected anew at each paint, so a changed selector needs no more than update()
    // to move its line. Child widgets paint over the page, which hides the part of a line lying
    // under the picture.
    for (int pin : ConnectedPins())
        painter.drawLine(ConnectorLine(pin));
}

void cPACustMMC::changeEvent(QEvent *event)
{
    // The title is the one text this class translates itself; line names come untranslated from
    // the table.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Custom defined eMMC Channles"));
    QWidget::changeEvent(event);
}

void cPACustMMC::SettingOK()
{
    if (!m_readOnly) {
        int rows[EmmcPins::kPins];
        for (int pin = 0; pin < EmmcPins::kPins; ++pin)
            rows[pin] = m_pins[pin]->currentIndex();
        EmmcPins::StoreRows(m_record, rows);
        m_record.head.iThreshold = m_thres->Threshold();
    }
    close();
}

void cPACustMMC::SettingDefault()
{
    // The selectors of a read-only page hold no entries, so there is nothing to reset.
    if (m_readOnly)
        return;
    int rows[EmmcPins::kPins];
    EmmcPins::DefaultRows(rows);
    // This changes the selectors only: the record waits for SettingOK, and the threshold keeps its
    // current value. Each index that really changes also repaints the connector lines.
    for (int pin = 0; pin < EmmcPins::kPins; ++pin)
        m_pins[pin]->setCurrentIndex(rows[pin]);
}

// --- SD probe -------------------------------------------------------------

cPACustSD::cPACustSD(const ProbeChannelRecord &record) : m_record(record)
{
    initStorageResources();
    SetupPage(this, QSize(783, 538), tr("Form"));
    m_Image = PictureView(this, QRect(QPoint(110, 10), QPoint(660, 390)));
    m_picture = std::make_unique<cSetQGraphImg>(this, m_Image,
                                                QStringList{QStringLiteral(":/image/res/KDN/Cust_SD.png")});
    m_picture->ShowImage(0);
    m_thres = AddPageThreshold(this, ThresholdArea(this, QRect(0, 400, 783, 130)), kProbeThresholdType,
                               m_record.head.iThreshold);
    // Applied at construction and not in SettingOK, so GetRecord already returns the wired record
    // before OK is pressed.
    ApplySdProbeWiring(m_record);
}

cPACustSD::~cPACustSD() = default;

void cPACustSD::SettingOK()
{
    m_record.head.iThreshold = m_thres->Threshold();
    close();
}

// --- LA leads -------------------------------------------------------------

cPACustLA::cPACustLA(const LaChannelRecord &record, bool slotA, int probeKind, bool readOnly)
    : m_record(record), m_slotA(slotA), m_probeKind(probeKind), m_readOnly(readOnly)
{
    SetupPage(this, QSize(765, 594), tr("Form"));
    // The table and its length must come from the same probe kind. m_lines then bounds the loops
    // over m_checks and m_spins, whose entries past it stay null.
    const ProbeLineRow *lines = LaLeads::Lines(probeKind);
    m_lines = LaLeads::LineCount(probeKind);
    for (int i = 0; i < m_lines; ++i) {
        const int x = 30 + 175 * (i / 8);
        const int y = 20 + 40 * (i % 8);
        auto *check = new QCheckBox(QLatin1String(lines[i].name), this);
        check->setObjectName(QStringLiteral("m_CK_Line%1").arg(i));
        check->setGeometry(x, y, 85, 31);
        check->setFont(PageFont());
        auto *spin = new VxSpinBox(this);
        spin->setObjectName(QStringLiteral("m_SP_Line%1").arg(i));
        spin->setGeometry(x + 95, y, 65, 31);
        spin->setFont(PageFont());
        // Slot A offers channels 0 to 31, the other slot 32 to 63.
        spin->setRange(slotA ? 0 : 32, slotA ? 31 : 63);
        // A table line number outside the map is shown like an unassigned line instead of reading
        // past the end of u16Map.
        const quint16 value =
            lines[i].line < LaChannelRecord::kMapEntries ? m_record.u16Map[lines[i].line] : ProbeLines::kNone;
        const LaLeads::Row shown = LaLeads::Shown(value, slotA);
        check->setChecked(shown.used);
        spin->setValue(shown.channel);
        spin->setEnabled(shown.used);
        // clicked comes from the user's click but not from setChecked, so code that checks a box
        // must enable its channel field itself, as CheckFirst does.
        connect(check, &QCheckBox::clicked, spin, &QWidget::setEnabled);
        m_checks[i] = check;
        m_spins[i] = spin;
    }
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(tr(LaPresetTexts[i]), this);
        button->setObjectName(QStringLiteral("m_BN_Preset%1").arg(i));
        button->setGeometry(467, 20 + 40 * i, 212, 31);
        button->setStyleSheet(QStringLiteral("text-align: left"));
        button->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_DEFAULT.png")));
        button->setFont(PageFont());
        m_presets[i] = button;
    }
    connect(m_presets[0], &QPushButton::clicked, this, &cPACustLA::on_PressSetCMDCLK);
    connect(m_presets[1], &QPushButton::clicked, this, &cPACustLA::on_PressSetCMDCLKDAT0);
    connect(m_presets[2], &QPushButton::clicked, this, &cPACustLA::on_PressSetAll);
    m_thres = AddPageThreshold(this, ThresholdArea(this, QRect(QPoint(0, 400), QPoint(630, 540))),
                               kLeadsThresholdType, m_record.head.iThreshold);
}

cPACustLA::~cPACustLA() = default;

void cPACustLA::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        for (int i = 0; i < 3; ++i)
            m_presets[i]->setText(tr(LaPresetTexts[i]));
    }
    QWidget::changeEvent(event);
}

// Checks the first rows and clears the others without touching channel numbers. With 10 lines,
// CheckFirst(2) checks rows 0 and 1 and clears rows 2 to 9, which get their old channels back when
// checked again.
void cPACustLA::CheckFirst(int lines)
{
    for (int i = 0; i < m_lines; ++i) {
        m_checks[i]->setChecked(i < lines);
        m_spins[i]->setEnabled(i < lines);
    }
}

void cPACustLA::on_PressSetCMDCLK()
{
    // The presets go by row position, not by line name, so they depend on the order of the probe's
    // table in LaLeads.
    CheckFirst(2);
}

void cPACustLA::on_PressSetCMDCLKDAT0()
{
    CheckFirst(3);
}

void cPACustLA::on_PressSetAll()
{
    CheckFirst(m_lines);
}

void cPACustLA::SettingOK()
{
    if (!m_readOnly) {
        LaLeads::Row rows[LaChannelRecord::kMapEntries];
        // Unchecked rows are passed on with their channel too; the used flag tells them apart. Row
        // i means the same bus line as in the constructor because Store receives the same probe
        // kind.
        for (int i = 0; i < m_lines; ++i)
            rows[i] = {m_checks[i]->isChecked(), m_spins[i]->value()};
        LaLeads::Store(m_record, m_probeKind, rows);
        m_record.head.iThreshold = m_thres->Threshold();
    }
    close();
}
