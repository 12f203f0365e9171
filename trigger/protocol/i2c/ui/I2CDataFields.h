#pragma once

#include <QString>
#include <QtGlobal>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;
class cEditValueChecker;

// The "Data" group of the event editors of the buses on I2C's wire (I2C,
// SMBus, PMBus): "Any Offset" or "Fixed Offset" with its byte count
// (0-251: data count and offset share an entry byte), four data byte
// patterns ("XXh" by default, watched as 8-bit patterns) and their
// acknowledges ("---", "ACK", "NACK").
struct I2CDataFields
{
    QGroupBox *gbData = nullptr;
    QRadioButton *raAnyPos = nullptr;
    QRadioButton *raFixOfs = nullptr;
    QSpinBox *spOffset = nullptr;
    QLabel *lbOffset = nullptr;
    QLineEdit *edData_Value[4] = {};
    QComboBox *cbData_ACK[4] = {};

    // The group, its controls named as the forms name them, in parent.
    void Build(QWidget *parent, cEditValueChecker *checker);
    // The offset box and label are enabled while "Any Offset" is not chosen.
    void UpdateOffsetEnables();
    // The four bytes back to "XXh" and "---"; the offset choice stays.
    void Reset();
    // The fields into data bytes 1-4 (value and care), the acknowledge bits
    // (bit k for byte k + 1), the offset choice (0 at any offset), and back.
    void Store(quint8 data[4], quint8 care[4], quint8 &nack, quint8 &ackCare, bool &fixed, quint8 &offset) const;
    void Load(const quint8 data[4], const quint8 care[4], quint8 nack, quint8 ackCare, bool fixed, int offset);
};

// An acknowledge box ("---", "ACK", "NACK") of an editor on I2C's wire.
QComboBox *MakeI2CAckCombo(QWidget *parent, const QString &name);
// A stored value and care as the editors show them ("50h", "XXh", "3Xh").
QString I2CPatternText(quint64 value, quint64 care, int bits);
