#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class cProtocolFilter;
class cProtocolModule;

// The UHS-II display-filter panel: link symbols (each with the lane it is
// hidden on), CM-TRAN and SD-TRAN packet kinds, the two VDD status rows.
// It only moves values between its controls and the module's 84-byte
// filter block: FilterApply writes the controls (and whether any rule is in
// force) under the block's lock, FilterUpdate2UI shows an active block,
// FilterClear clears the controls and switches the block off. A filter
// without a block of that size is left alone.
class UHSIIFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    static constexpr int kLssRows = 6;
    static constexpr int kLaneChoices = 4; // Any, Both, Host, Card
    static constexpr int kCmTranBoxes = 8;
    static constexpr int kSdTranBoxes = 5;

    // `filter` is the module's and not owned.
    explicit UHSIIFilterWidget(cProtocolFilter *filter, QWidget *parent = nullptr);
    ~UHSIIFilterWidget() override;

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

    // Clicked on, the group gives each row's radios the state of its box again.
    void on_m_LSSGrp_clicked(bool checked);
    void on_m_LSSSetBtn_clicked();
    void on_m_LSSClearBtn_clicked();
    void on_m_CM_TRAN_SetBtn_clicked();
    void on_m_CM_TRAN_ClearBtn_clicked();
    void on_m_SD_TRAN_SetBtn_clicked();
    void on_m_SD_TRAN_ClearBtn_clicked();

private:
    struct Form;

    bool Writable() const;

    cProtocolFilter *m_filter;
    std::unique_ptr<Form> m_form;
    QCheckBox *m_lssBoxes[kLssRows];
    QRadioButton *m_lssRadios[kLssRows][kLaneChoices];
    QCheckBox *m_cmTranBoxes[kCmTranBoxes];
    QCheckBox *m_sdTranBoxes[kSdTranBoxes];
};

// Module slot 6: the panel on the module's filter, without a parent.
cCommonFilterDlg *CreateUHSIIFilterWidget(cProtocolModule *module);
