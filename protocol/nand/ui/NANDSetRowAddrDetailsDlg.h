#pragma once

#include "protocol/nand/core/NandPartFile.h"
#include "protocol/nand/core/cNANDParam.h"

#include <QDialog>

#include <memory>

class QGridLayout;
class cBitSettingsWidget;

// How the chosen part's row address is split into named fields and which
// bit of which field travels on which I/O line of which cycle. The dialog
// starts from the stored layout, or the part's own when none is stored, and
// edits a copy of the settings: only OK writes the row-address fields back
// (cycle count, names, ranges, map, bit counts); Cancel leaves the block as
// it was.
class NANDSetRowAddrDetailsDlg : public QDialog
{
    Q_OBJECT
public:
    NANDSetRowAddrDetailsDlg(cNANDParam *param, QWidget *parent = nullptr);
    ~NANDSetRowAddrDetailsDlg() override;

    cBitSettingsWidget *BitWidget() const { return m_widget; }
    // The settings as the dialog would store them on OK.
    const cNANDParam &Edited() const { return m_edit; }

private slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void on_m_bnRest_clicked();

private:
    void NewBitWidget();
    void FillBitWidget();

    cNANDParam *m_param;
    cNANDParam m_edit;
    NandPartList m_partList;
    NandPartRecord m_part;
    cBitSettingsWidget *m_widget = nullptr;
    QGridLayout *m_gridLayout = nullptr;
};
