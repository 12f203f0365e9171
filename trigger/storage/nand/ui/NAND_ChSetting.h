#pragma once

#include <QDialog>

class QLabel;
class VxSpinBox;

// "I/O Channel Settings": the analyzer channel of each of the sixteen I/O
// (DQ) lines; rows 8-15 are greyed out on an 8-bit bus but still returned.
class NAND_ChSetting : public QDialog
{
    Q_OBJECT

public:
    NAND_ChSetting(int channelCount, bool x16, bool dqCaptions, bool highRate, QWidget *parent = nullptr);

    // all: row i gets channel + i for every row.
    void SetChannel(int channel, int row, bool all);
    // What OK took from row's box (-1 before OK).
    int Channel(int row) const { return row >= 0 && row < 16 ? m_result[row] : -1; }
    VxSpinBox *Box(int row) const { return m_boxes[row]; }
    QLabel *Caption(int row) const { return m_captions[row]; }

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked() { reject(); }

private:
    int m_channelCount;
    bool m_x16;
    int m_result[16];
    VxSpinBox *m_boxes[16];
    QLabel *m_captions[16];
};
