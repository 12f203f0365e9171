/*
 * Declares the panel that moves values between two controls and the module's filter; the accessors
 * expose those controls to callers.
 */
#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QCheckBox;
class QLineEdit;
class cProtocolModule;

// TestBus's filter panel: the first byte a packet must start with.
class TestBusFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit TestBusFilterWidget(cProtocolModule *module, QWidget *parent = nullptr);

    QCheckBox *ActiveBox() const { return m_active; }
    QLineEdit *ByteEdit() const { return m_byte; }

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    // Held as a plain pointer and checked for null before each use.
    cProtocolModule *m_module;
    QCheckBox *m_active;
    QLineEdit *m_byte;
};
