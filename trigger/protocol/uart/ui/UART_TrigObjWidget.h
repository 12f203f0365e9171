#pragma once

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class UART_TrigObj;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The editor of one UART event: the line (Tx or Rx), hex patterns of the
// character's data width or ASCII text, 1-16 data words and the bypass of
// data words after a break. The object's values are parsed from it on
// every save; the dialog tells it the data width.
class UART_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    static constexpr int kWords = 16;
    static constexpr int kAsciiLength = 32;

    explicit UART_TrigObjWidget(UART_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;
    void UpdateEnables();
    int DataWidth() const { return m_width; }

    QRadioButton *TxRadio() const { return m_tx; }
    QRadioButton *RxRadio() const { return m_rx; }
    QRadioButton *HexRadio() const { return m_hex; }
    QRadioButton *AsciiRadio() const { return m_ascii; }
    QCheckBox *BypassBox() const { return m_bypassOn; }
    QSpinBox *BypassCount() const { return m_bypass; }
    QLineEdit *AsciiEdit() const { return m_text; }
    QComboBox *DataSizeBox() const { return m_size; }
    QLineEdit *DataEdit(int k) const { return k >= 0 && k < kWords ? m_data[k] : nullptr; }
    QWidget *DataRow(int r) const { return r >= 0 && r < 4 ? m_rows[r] : nullptr; }
    QGroupBox *AsciiGroup() const { return m_asciiGroup; }
    QGroupBox *HexGroup() const { return m_hexGroup; }

public slots:
    void setDataWidth(int width);

private slots:
    void on_cbDataSize_currentIndexChanged(int index);
    void on_raHex_clicked();
    void on_raASCII_clicked();
    void on_cbByPass_clicked();

private:
    UART_TrigObj *m_object;
    cEditValueChecker m_checker;
    int m_width = 8;
    QRadioButton *m_tx;
    QRadioButton *m_rx;
    QRadioButton *m_hex;
    QRadioButton *m_ascii;
    QCheckBox *m_bypassOn;
    QSpinBox *m_bypass;
    QLabel *m_bypassLabel;
    QGroupBox *m_asciiGroup;
    QLineEdit *m_text;
    QGroupBox *m_hexGroup;
    QComboBox *m_size;
    QWidget *m_rows[4];
    QLineEdit *m_data[kWords];
};
