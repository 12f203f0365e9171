/*
 * Runs the popup that edits one label: its controls change the private copy in m_edit, and Report
 * sends that copy out through sig_OnChInfoChanged. ShowState carries the copy back into the
 * controls, with m_showing set so that the dials and the decoder list do not take this for user
 * input. The popup ends in one of two ways: the close timer or a lost focus closes it with a final
 * report, while Dismiss closes it without one. While a slot may be running a dialog, m_busy holds
 * off every way of closing, and EndBusy then carries out a dismissal that arrived meanwhile.
 */
#include "lapage/ui/LaChannelSetting.h"

#include "lapage/ui/LaBusSetting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Serves as accessible name too, by which on_CloseTimer recognises the popup among the parents of
// the focused widget.
const char kAccessibleName[] = "LaChannelSetting";
constexpr int kColourIconWidth = 80;
constexpr int kColourIconHeight = 20;

// fromRgb ignores the alpha byte, so the swatch is opaque. With a one-pixel pen the outline runs
// along x 0 and 78 and y 0 and 18, leaving the last column and row of the 80 by 20 pixmap in the
// fill colour.
QIcon ColourIcon(quint32 rgb)
{
    QPixmap pixmap(kColourIconWidth, kColourIconHeight);
    pixmap.fill(QColor::fromRgb(rgb));
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, 78, 18);
    return QIcon(pixmap);
}

} // namespace

LaChannelSetting::LaChannelSetting(const CHINFO &record, const LabelKindMemory *memory, int totalChannels,
                                   int podCount, bool podB, const QStringList &decoders, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      m_edit(record, memory, totalChannels, podCount, podB, decoders), m_totalChannels(totalChannels),
      m_podCount(podCount), m_podB(podB)
{
    setObjectName(QLatin1String(kAccessibleName));
    setAccessibleName(QLatin1String(kAccessibleName));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(324, 248);
    setAutoFillBackground(true);
    // The order matters: BuildMenus fills widgets that BuildForm creates, and ShowState needs the
    // decoder list filled before it can select an entry. The timer is only configured here; it
    // first starts when the pointer leaves or the bus dialog has ended.
    BuildForm();
    BuildMenus();
    m_closeTimer.setInterval(kCloseInterval);
    connect(&m_closeTimer, &QTimer::timeout, this, &LaChannelSetting::on_CloseTimer);
    ShowState();
    // The colour index is a position in the menu; value() gives null for an index outside it, and
    // the button then stays without a swatch.
    if (QAction *current = m_colourMenu->actions().value(m_edit.Copy().iColorIdx))
        ShowColour(current);
}

LaChannelSetting::~LaChannelSetting() = default;

// Creates the controls and connects them last, so the ranges and texts set on the way reach no
// slot.
void LaChannelSetting::BuildForm()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    auto *top = new QGridLayout;
    auto *nameLabel = new QLabel(tr("Label Name"), this);
    nameLabel->setObjectName(QStringLiteral("lbLabelName"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("enLabelName"));
    m_name->setMaxLength(32);
    auto *colourLabel = new QLabel(tr("Color"), this);
    colourLabel->setObjectName(QStringLiteral("lbLabelColor"));
    m_colour = new QPushButton(this);
    m_colour->setObjectName(QStringLiteral("bnLabelColor"));
    m_colour->setIconSize(QSize(kColourIconWidth, kColourIconHeight));
    auto *valueLabel = new QLabel(tr("Value Display Type"), this);
    m_valueType = new QPushButton(this);
    m_valueType->setObjectName(QStringLiteral("bnValueType"));
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(m_name, 0, 1);
    top->addWidget(colourLabel, 1, 0);
    top->addWidget(m_colour, 1, 1);
    top->addWidget(valueLabel, 2, 0);
    top->addWidget(m_valueType, 2, 1);
    layout->addLayout(top);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    auto *kinds = new QGridLayout;
    m_signal = new QRadioButton(tr("Signal"), this);
    m_signal->setObjectName(QStringLiteral("raSignal"));
    m_group = new QRadioButton(tr("Group (Bus)"), this);
    m_group->setObjectName(QStringLiteral("raParaBus"));
    m_decode = new QRadioButton(tr("Bus Decode"), this);
    m_decode->setObjectName(QStringLiteral("raDecode"));
    m_channel = new QPushButton(QStringLiteral("CH 0"), this);
    m_channel->setObjectName(QStringLiteral("bnSignalChannel"));
    m_busSetting = new QToolButton(this);
    m_busSetting->setObjectName(QStringLiteral("bnBusSetting"));
    m_busSetting->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_Option.png")));
    m_busSetting->setIconSize(QSize(16, 16));
    m_busSetting->setToolTip(tr("Bus Settings"));
    m_decoder = new QComboBox(this);
    m_decoder->setObjectName(QStringLiteral("cbDecode"));
    m_decoder->setMinimumContentsLength(10);
    m_decoder->setMaxVisibleItems(30);
    m_decoder->setEditable(false);
    m_protocolSetting = new QToolButton(this);
    m_protocolSetting->setObjectName(QStringLiteral("bnProtocolSetting"));
    m_protocolSetting->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_Option.png")));
    m_protocolSetting->setIconSize(QSize(16, 16));
    m_protocolSetting->setToolTip(tr("Decoder Settings"));
    kinds->addWidget(m_signal, 0, 0);
    kinds->addWidget(m_channel, 0, 1, 1, 2);
    kinds->addWidget(m_group, 1, 0);
    kinds->addWidget(m_busSetting, 1, 1, Qt::AlignLeft);
    kinds->addWidget(m_decode, 2, 0);
    kinds->addWidget(m_decoder, 2, 1);
    kinds->addWidget(m_protocolSetting, 2, 2);
    layout->addLayout(kinds);

    m_dsoLine = new QFrame(this);
    m_dsoLine->setObjectName(QStringLiteral("lineDsoDisplay"));
    m_dsoLine->setFrameShape(QFrame::HLine);
    layout->addWidget(m_dsoLine);
    auto *dials = new QGridLayout;
    m_voltDiv = new QDial(this);
    m_voltDiv->setObjectName(QStringLiteral("dlVoltDiv"));
    m_voltDiv->setRange(0, 20);
    m_voltDiv->setNotchesVisible(true);
    m_voltDiv->setFixedSize(48, 48);
    m_offset = new QDial(this);
    m_offset->setObjectName(QStringLiteral("dlGndOfs"));
    m_offset->setRange(-100, 100);
    m_offset->setFixedSize(48, 48);
    m_voltDivText = new QLabel(QStringLiteral("2.5V/Div"), this);
    m_voltDivText->setObjectName(QStringLiteral("lbVoltDiv"));
    m_offsetText = new QLabel(QStringLiteral("Offset 100mV"), this);
    m_offsetText->setObjectName(QStringLiteral("lbGndOfs"));
    dials->addWidget(m_voltDiv, 0, 0, Qt::AlignCenter);
    dials->addWidget(m_offset, 0, 1, Qt::AlignCenter);
    dials->addWidget(m_voltDivText, 1, 0, Qt::AlignCenter);
    dials->addWidget(m_offsetText, 1, 1, Qt::AlignCenter);
    layout->addLayout(dials);
    layout->addStretch();

    // The Return key raises both signals. The first call stores or restores the name, and the
    // second then finds the field equal to the stored name and does nothing.
    connect(m_name, &QLineEdit::editingFinished, this, &LaChannelSetting::onLabelNameChanged);
    connect(m_name, &QLineEdit::returnPressed, this, &LaChannelSetting::onLabelNameChanged);
    connect(m_decoder, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LaChannelSetting::on_cbDecode_currentIndexChanged);
    connect(m_protocolSetting, &QToolButton::clicked, this, &LaChannelSetting::on_bnProtocolSetting_clicked);
    connect(m_busSetting, &QToolButton::clicked, this, &LaChannelSetting::on_bnBusSetting_clicked);
    // The radio buttons need no m_showing check in their slots, since setChecked does not emit
    // clicked. The dials and the decoder list do emit on a programmatic change, so their slots
    // test the flag.
    connect(m_signal, &QRadioButton::clicked, this, &LaChannelSetting::on_raSignal_clicked);
    connect(m_group, &QRadioButton::clicked, this, &LaChannelSetting::on_raParaBus_clicked);
    connect(m_decode, &QRadioButton::clicked, this, &LaChannelSetting::on_raDecode_clicked);
    connect(m_voltDiv, &QDial::valueChanged, this, &LaChannelSetting::on_dlVoltDiv_valueChanged);
    connect(m_offset, &QDial::valueChanged, this, &LaChannelSetting::on_dlGndOfs_valueChanged);
}

void LaChannelSetting::BuildMenus()
{
    m_valueMenu = new QMenu(this);
    for (const ChannelSettingEdit::ValueType &type : ChannelSettingEdit::ValueTypes())
        m_valueMenu->addAction(QLatin1String(type.text))->setData(type.code);
    m_valueType->setMenu(m_valueMenu);
    connect(m_valueMenu, &QMenu::triggered, this, &LaChannelSetting::on_ValueTypeChanged);

    m_colourMenu = new QMenu(this);
    // Colour actions carry no data: their order in the menu is the colour index, so nothing else
    // may be added to this menu.
    for (quint32 rgb : ChannelSettingEdit::Colours())
        m_colourMenu->addAction(ColourIcon(rgb), QString());
    m_colourMenu->setStyleSheet(QStringLiteral("icon-size: 80px 20px;height: %1px; width: %2px;").arg(432).arg(84));
    m_colour->setMenu(m_colourMenu);
    connect(m_colourMenu, &QMenu::triggered, this, &LaChannelSetting::onbnColorMenu_clicked);

    {
        // The first entry of the empty list becomes current as it is added:
        // that is no choice of the user, and taken as one it would unbind a
        // decode label's decoder when the popup closes.
        const QSignalBlocker quiet(m_decoder);
        // This entry takes index 0, so the decoder at position k of the list stands at combo index
        // k + 1: the first at 1, the second at 2.
        m_decoder->addItem(QStringLiteral("---"));
        m_decoder->addItems(m_edit.Decoders());
    }

    m_channelMenu = new QMenu(this);
    // Qt also passes a submenu's triggered signal up to the parent menu. Only the submenus are
    // connected, so one choice runs the slot once.
    for (const ChannelSettingEdit::ChannelGroup &group : m_edit.ChannelMenu()) {
        QMenu *sub = m_channelMenu->addMenu(group.title);
        for (int i = 0; i < group.texts.size(); ++i)
            sub->addAction(group.texts[i])->setData(group.channels[i]);
        connect(sub, &QMenu::triggered, this, &LaChannelSetting::onbnChannelMenu_clicked);
    }
    m_channel->setMenu(m_channelMenu);
}

void LaChannelSetting::ShowState()
{
    // Stays set until the end of the method, because setCurrentIndex and the dials' setValue below
    // would otherwise run their slots and report a change nobody made.
    m_showing = true;
    const CHINFO &c = m_edit.Copy();
    m_name->setText(m_edit.Name());
    m_decode->setEnabled(m_edit.HasDecoders());
    m_valueType->setText(ChannelSettingEdit::ValueTypeText(c.iValueType));
    // The three buttons are exclusive, and Qt does not uncheck the current one directly; checking
    // the button of the new kind clears it. An oscilloscope channel counts as a signal here.
    m_decode->setChecked(c.iLabelType == LABEL_DECODE);
    m_group->setChecked(c.iLabelType == LABEL_BUS);
    m_signal->setChecked(c.iLabelType == LABEL_CHANNEL || c.iLabelType == LABEL_DSO);
    m_channel->setText(m_edit.ChannelButtonText());
    m_channel->setEnabled(m_edit.SignalChannelEnabled());
    m_busSetting->setEnabled(m_edit.BusSettingEnabled());
    m_protocolSetting->setEnabled(m_edit.ProtocolSettingEnabled());
    m_decoder->setEnabled(m_edit.DecoderComboEnabled());
    m_decoder->setCurrentIndex(m_edit.DecoderComboIndex());
    ShowDsoControls();
    m_showing = false;
}

void LaChannelSetting::ShowDsoControls()
{
    const bool shown = m_edit.DsoControlsShown();
    for (QWidget *w : {static_cast<QWidget *>(m_voltDiv), static_cast<QWidget *>(m_offset),
                       static_cast<QWidget *>(m_voltDivText), static_cast<QWidget *>(m_offsetText),
                       static_cast<QWidget *>(m_dsoLine)})
        w->setVisible(shown);
    if (!shown)
        return;
    // ShowState calls this with the flag already set, so the old value is put back at the end, not
    // simply cleared.
    const bool showing = m_showing;
    m_showing = true;
    // A negative position means the scale has no place on the dial: the dial stays where it is,
    // and the text below still gives the copy's value.
    const int position = m_edit.VoltDivPosition();
    if (position >= 0)
        m_voltDiv->setValue(position);
    // The dial clamps to -100..100, but the text is made from the copy. An offset of 150 puts the
    // dial at 100 and is still shown as 150, and the guard keeps the 100 from being written back.
    m_offset->setValue(m_edit.Copy().iDsoOffset);
    m_voltDivText->setText(ChannelSettingEdit::VoltDivText(m_edit.Copy().u64VoltPerDiv));
    m_offsetText->setText(ChannelSettingEdit::OffsetText(m_edit.Copy().iDsoOffset));
    m_showing = showing;
}

void LaChannelSetting::ShowColour(QAction *action)
{
    m_colour->setIcon(action->icon());
    m_colour->setText(action->text() + QStringLiteral("  "));
}

// The whole copy goes out, not the single change, so a slot must update m_edit before it calls
// this.
void LaChannelSetting::Report()
{
    emit sig_OnChInfoChanged(m_edit.CopyRecord());
}

void LaChannelSetting::onLabelNameChanged()
{
    // Editing also finishes when the popup hides or closes: an unchanged
    // name is no change to report.
    if (m_dismissed || m_name->text() == m_edit.Name())
        return;
    // A refused name is replaced in the field by the last stored one and not reported. An accepted
    // one is read back as well, so the field shows what was actually stored.
    if (!m_edit.SetName(m_name->text())) {
        m_name->setText(m_edit.Name());
        return;
    }
    m_name->setText(m_edit.Name());
    Report();
}

void LaChannelSetting::onbnColorMenu_clicked(QAction *action)
{
    // Looks the action up by position, matching the order in which BuildMenus added the colours.
    m_edit.SetColour(m_colourMenu->actions().indexOf(action));
    ShowColour(action);
    Report();
}

void LaChannelSetting::on_ValueTypeChanged(QAction *action)
{
    m_edit.SetValueType(action->data().toInt());
    m_valueType->setText(action->text());
    Report();
}

void LaChannelSetting::onbnChannelMenu_clicked(QAction *action)
{
    // The channel can affect other controls, so the whole state is shown again, after the report.
    m_edit.ChooseChannel(action->data().toInt());
    Report();
    ShowState();
    adjustSize();
}

void LaChannelSetting::on_cbDecode_currentIndexChanged(int index)
{
    // Ignores changes made by ShowState and the -1 that Qt sends when no entry is current.
    if (m_showing || index < 0)
        return;
    if (m_edit.ChooseDecoder(index)) {
        // The report binds the decoder, which may run its setting dialog.
        m_busy = true;
        Report();
        // True means the popup has already been closed and handed to deleteLater, so its controls
        // are left alone.
        if (EndBusy())
            return;
    }
    m_protocolSetting->setEnabled(m_edit.ProtocolSettingEnabled());
}

void LaChannelSetting::on_bnProtocolSetting_clicked()
{
    // The receiver may run a dialog inside this emit; m_busy keeps the loss of focus to it from
    // closing the popup.
    m_busy = true;
    emit sig_bnLaProtocolSetting_clicked();
    EndBusy();
}

void LaChannelSetting::on_bnBusSetting_clicked()
{
    // Set before hide(), which takes the focus away. A leave event may start the timer again
    // during the dialog, and then too m_busy makes on_CloseTimer return.
    m_busy = true;
    m_closeTimer.stop();
    hide();
    {
        // The dialog writes straight into the popup's copy on OK, so nothing has to be fetched
        // before the report. Its parent is the popup's parent, as the popup itself is hidden, and
        // the inner block destroys it before EndBusy can close the popup.
        LaBusSetting dialog(&m_edit.CopyHolder(), m_totalChannels, m_podCount, m_podB, parentWidget());
        if (dialog.exec() == QDialog::Accepted)
            Report();
    }
    // Only now may the popup go: while the dialog ran on the copy, losing
    // the focus to it did not delete the popup.
    if (!EndBusy())
        m_closeTimer.start();
}

void LaChannelSetting::on_raSignal_clicked()
{
    // The click has already moved the radio button. ShowState therefore runs even when the edit
    // reports no change, and sets the button back to the kind the copy really has.
    if (m_edit.ToSignal())
        Report();
    ShowState();
}

void LaChannelSetting::on_raParaBus_clicked()
{
    if (m_edit.ToGroup())
        Report();
    ShowState();
}

void LaChannelSetting::on_raDecode_clicked()
{
    // The decoder list's current index goes along, so the label can take the decoder selected
    // there.
    if (m_edit.ToDecode(m_decoder->currentIndex()))
        Report();
    ShowState();
}

void LaChannelSetting::on_dlVoltDiv_valueChanged(int value)
{
    // The value is a position on the dial, not a voltage; the edit translates it, and a position
    // it turns down is neither shown nor reported.
    if (m_showing || !m_edit.SetVoltDiv(value))
        return;
    m_voltDivText->setText(ChannelSettingEdit::VoltDivText(m_edit.Copy().u64VoltPerDiv));
    Report();
}

void LaChannelSetting::on_dlGndOfs_valueChanged(int value)
{
    if (m_showing)
        return;
    m_edit.SetOffset(value);
    m_offsetText->setText(ChannelSettingEdit::OffsetText(value));
    Report();
}

// The timer repeats, so an early return only puts the decision off to the next tick, 500 ms later.
void LaChannelSetting::on_CloseTimer()
{
    if (m_mouseInside || m_busy)
        return;
    // Climbs from the focused widget through its parents. With the focus in the name field, the
    // field itself does not match but its parent, the popup, does, and the popup stays open.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->accessibleName() == QLatin1String(kAccessibleName))
            return;
    }
    m_closeTimer.stop();
    close();
    deleteLater();
}

void LaChannelSetting::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    m_mouseInside = true;
    m_closeTimer.stop();
}

void LaChannelSetting::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_mouseInside = false;
    // start() begins a full interval again, so the pointer has 500 ms to come back before the
    // first check.
    m_closeTimer.start();
}

void LaChannelSetting::FocusLost()
{
    // close() hides the window, which can deactivate it and lead back here; m_closed is set by
    // then and stops a second round.
    if (m_mouseInside || m_busy || m_closed)
        return;
    close();
    deleteLater();
}

bool LaChannelSetting::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        FocusLost();
    // The base class still gets the event: deleteLater only takes effect once control is back in
    // the event loop, so the object exists until then.
    return QWidget::event(event);
}

void LaChannelSetting::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        // The display acts on Delete as on a key pressed there.
        if (QWidget *display = parentWidget()) {
            // sendEvent delivers at once, so an event on the stack is enough. The popup is
            // dismissed afterwards without a final report, which would otherwise send the label's
            // copy after the display has handled Delete.
            QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->text());
            QCoreApplication::sendEvent(display, &forwarded);
        }
        Dismiss();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Dismiss();
        return;
    }
    event->ignore();
}

void LaChannelSetting::Dismiss()
{
    // Must come before close(): hiding can finish an edit in the name field, and both
    // onLabelNameChanged and closeEvent test this flag to stay silent.
    m_dismissed = true;
    m_closeTimer.stop();
    // A dialog run from one of the popup's own slots (a decoder's settings,
    // the bus settings) is still on the stack: the popup goes when it ends,
    // not from under it.
    if (m_busy) {
        m_dismissWhenIdle = true;
        return;
    }
    close();
    deleteLater();
}

bool LaChannelSetting::EndBusy()
{
    // Cleared before Dismiss, which would otherwise just note the request again and leave the
    // popup open.
    m_busy = false;
    if (!m_dismissWhenIdle)
        return false;
    m_dismissWhenIdle = false;
    Dismiss();
    return true;
}

void LaChannelSetting::on_ForceClose()
{
    Dismiss();
}

void LaChannelSetting::closeEvent(QCloseEvent *event)
{
    // Refuses a close from elsewhere too, such as the window system, while a slot's dialog may
    // still be running.
    if (m_busy) {
        event->ignore();
        return;
    }
    // The timer and the lost focus may both close it: one final report.
    if (!m_dismissed && !m_closed)
        Report();
    // Set before the window is hidden, so the deactivation that follows finds the popup already
    // closed.
    m_closed = true;
    event->accept();
}
