#pragma once

#include <QDialog>

class QEvent;
class QHBoxLayout;
class QLabel;
class QPushButton;
class VxSpinBox;

// Assigns an analyzer channel to each of the sixteen NAND I/O lines when the
// probe is not wired consecutively. The boxes edit their own values; OK
// copies them into the result that Channel reads, Cancel leaves the result
// as it was (unset, -1, until the first OK).
class NANDSetCustChannelsDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kLineCount = 16;

    // Every box takes 0 to channelCount - 1 (at least channel 0). I/O8 to
    // I/O15 are usable only on a 16-bit bus. A synchronous-interface part
    // names its lines DQ0 to DQ15. On slot B a channel below 32 given to
    // SetChannel is shown as the channel + 32.
    NANDSetCustChannelsDlg(int channelCount, bool x16, bool syncInterface, bool slotB,
                           QWidget *parent = nullptr);

    // With `all` clear, box `line` (0-15; others are ignored) shows `channel`,
    // moved to slot B where the dialog is for it; with `all` set, box i shows
    // channel + i without a slot move. Boxes bound values to their range.
    void SetChannel(int channel, int line, bool all);
    // The channel stored for `line` by the last OK; -1 before one, or for a
    // line outside 0-15.
    int Channel(int line) const;

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();

    const bool m_syncInterface;
    const bool m_slotB;
    QLabel *m_labels[kLineCount] = {};
    VxSpinBox *m_boxes[kLineCount] = {};
    QHBoxLayout *m_rows[kLineCount] = {};
    int m_channels[kLineCount];
    QPushButton *m_default = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
