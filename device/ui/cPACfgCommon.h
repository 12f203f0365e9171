#pragma once

#include <QWidget>

// A page of the PA configuration dialog: it shows and edits the run-mode
// settings of one operation mode in the protocol's parameter block, which it
// points into. Nothing is stored before SettingOK.
class cPACfgCommon : public QWidget
{
    Q_OBJECT

public:
    explicit cPACfgCommon(quint8 *block, QWidget *parent = nullptr) : QWidget(parent), m_block(block) {}

public slots:
    // Stores the page's widgets into the block.
    virtual void SettingOK() = 0;
    // Puts the widgets back to the defaults; stores nothing.
    virtual void SettingDefault() = 0;
    // The device's memory text in front of "memory limitation".
    virtual void SetDeviceMemoryText(const char *text) { Q_UNUSED(text); }

protected:
    quint8 *Block() const { return m_block; }

private:
    quint8 *m_block;
};
