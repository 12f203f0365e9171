/*
 * Lets the user give sixteen I/O lines a channel number each, in two columns of spin boxes. The
 * constructor builds the boxes and their range, and SetChannel then fills them, one line at a time
 * or as a consecutive run. Two sets of values stand side by side: what the boxes show, and
 * m_channels, which only OK fills from them and Channel reads. A caller therefore sets the boxes
 * first, runs the dialog and asks for the channels once it was accepted.
 */
#include "protocol/nand/ui/NANDSetCustChannelsDlg.h"

#include "storage/ui/StorageDialogButtons.h"

#include "app/kit/VxSpinBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Slot B's channels start here; SetChannel adds this number to a channel below it.
constexpr int kCustChannelsSlotBFirst = 32;

} // namespace

NANDSetCustChannelsDlg::NANDSetCustChannelsDlg(int channelCount, bool x16, bool syncInterface, bool slotB,
                                               QWidget *parent)
    : QDialog(parent), m_syncInterface(syncInterface), m_slotB(slotB)
{
    // The class gives this array no initial value, so without the fill Channel would return
    // indeterminate numbers before the first OK.
    std::fill(std::begin(m_channels), std::end(m_channels), -1);
    setObjectName(QStringLiteral("NANDSetCustChannelsDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(435, 429);

    auto *vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    auto *columns = new QHBoxLayout;
    columns->setObjectName(QStringLiteral("hlLayout"));
    columns->setSpacing(10);
    vertical->addLayout(columns);
    QVBoxLayout *column[2] = {new QVBoxLayout, new QVBoxLayout};
    column[0]->setObjectName(QStringLiteral("vlLeftLines"));
    column[1]->setObjectName(QStringLiteral("vlRightLines"));
    columns->addLayout(column[0]);
    columns->addLayout(column[1]);

    // A count of 0 or less still leaves the range 0 to 0 instead of an inverted one; 64 channels
    // give 0 to 63.
    const int highest = std::max(channelCount, 1) - 1;
    for (int i = 0; i < kLineCount; ++i) {
        m_rows[i] = new QHBoxLayout;
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QStringLiteral("lbIO%1").arg(i));
        m_labels[i]->setFont(font());
        m_boxes[i] = new VxSpinBox(this);
        m_boxes[i]->setObjectName(QStringLiteral("sbIO%1").arg(i));
        m_boxes[i]->setFont(font());
        m_boxes[i]->setRange(0, highest);
        // The upper byte is wired only on a 16-bit bus; its boxes are still
        // set and read back.
        const bool usable = i < 8 || x16;
        m_labels[i]->setEnabled(usable);
        m_boxes[i]->setEnabled(usable);
        m_rows[i]->addWidget(m_labels[i]);
        m_rows[i]->addWidget(m_boxes[i]);
        column[i / 8]->addLayout(m_rows[i]);
    }
    vertical->addStretch(1);

    const StorageDialogButtons buttons = AddStorageDialogButtons(this, vertical);
    m_default = buttons.bnDefault;
    m_ok = buttons.bnOK;
    m_cancel = buttons.bnCancel;

    // The caller names the dialog after its use; the form's own title stands
    // until then, and a change of language leaves the caller's title alone.
    setWindowTitle(QCoreApplication::translate("NANDSetCustChannelsDlg", "Dialog"));
    // Writes to the labels and the three buttons, so it has to follow their creation.
    Retranslate();
    QMetaObject::connectSlotsByName(this);
}

void NANDSetCustChannelsDlg::Retranslate()
{
    const QString name = m_syncInterface ? QCoreApplication::translate("NANDSetCustChannelsDlg", "DQ%1")
                                         : QCoreApplication::translate("NANDSetCustChannelsDlg", "I/O%1");
    for (int i = 0; i < kLineCount; ++i)
        m_labels[i]->setText(name.arg(i));
    m_default->setText(QCoreApplication::translate("NANDSetCustChannelsDlg", "Default"));
    m_ok->setText(QCoreApplication::translate("NANDSetCustChannelsDlg", "OK"));
    m_cancel->setText(QCoreApplication::translate("NANDSetCustChannelsDlg", "Cancel"));
}

void NANDSetCustChannelsDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void NANDSetCustChannelsDlg::SetChannel(int channel, int line, bool all)
{
    if (all) {
        for (int i = 0; i < kLineCount; ++i) {
            // The sum is taken in 64 bits and cut to the box's maximum before it is narrowed to
            // int, so a large channel cannot overflow. With a highest channel of 33 and a start of
            // 30, boxes 0 to 3 show 30 to 33 and the rest stay at 33.
            const qint64 shown = qint64(channel) + i;
            m_boxes[i]->setValue(int(std::min<qint64>(shown, m_boxes[i]->maximum())));
        }
        return;
    }
    if (line < 0 || line >= kLineCount)
        return;
    // For slot B channel 5 becomes 37, while 40 already lies there and stays; a negative channel
    // is not moved either.
    const bool moveToSlotB = m_slotB && channel >= 0 && channel < kCustChannelsSlotBFirst;
    m_boxes[line]->setValue(moveToSlotB ? channel + kCustChannelsSlotBFirst : channel);
}

int NANDSetCustChannelsDlg::Channel(int line) const
{
    if (line < 0 || line >= kLineCount)
        return -1;
    return m_channels[line];
}

void NANDSetCustChannelsDlg::on_bnDefault_clicked()
{
    for (int i = 0; i < kLineCount; ++i)
        m_boxes[i]->setValue(i);
}

void NANDSetCustChannelsDlg::on_bnOK_clicked()
{
    for (int i = 0; i < kLineCount; ++i)
        m_channels[i] = m_boxes[i]->value();
    accept();
}

void NANDSetCustChannelsDlg::on_bnCancel_clicked()
{
    reject();
}
