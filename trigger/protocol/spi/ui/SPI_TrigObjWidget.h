#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class SPI_TrigObj;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class cEditValueChecker;

// The editor of one SPI event: the data direction and up to eight words of
// the dialog's word size, at any offset or at a fixed word offset.
class SPI_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    SPI_TrigObjWidget(SPI_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;
    // The offset's and the words' enables and colours: a word beyond the
    // 128 pattern bits is disabled; at a fixed offset, a word that would
    // end past frame bit 4095 is red (it is not stored).
    void UpdateDataEnables();

    int DataWidth() const { return m_width; }
    QComboBox *Direction() const { return cbDataDir; }
    QRadioButton *AnyOffset() const { return raAnyOfs; }
    QRadioButton *FixedOffset() const { return raFixOfs; }
    QSpinBox *Offset() const { return spOffset; }
    QLineEdit *DataValue(int k) const { return k >= 0 && k < 8 ? edData_Value[k] : nullptr; }
    QLabel *DataLabel(int k) const { return k >= 0 && k < 8 ? label[k] : nullptr; }

public slots:
    void onSetDataWidth(quint32 width);

private slots:
    void on_raFixOfs_clicked();
    void on_raAnyOfs_clicked();

private:
    // The checker watches the edits at the width; the colours of words that
    // do not fit are painted after its own.
    void WatchEdits(int width);
    void PaintWordsBeyondTheFrame();
    int Width() const;

    SPI_TrigObj *m_object;
    cEditValueChecker *m_checker;
    QComboBox *cbDataDir;
    QGroupBox *gbData;
    QRadioButton *raAnyOfs;
    QRadioButton *raFixOfs;
    QSpinBox *spOffset;
    QLabel *lbOffset;
    QLabel *label[8];
    QLineEdit *edData_Value[8];
    int m_width = -1;
};
