#pragma once

#include "trigger/storage/sd/core/SDDataTrigDetailRecord.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class cEditValueChecker;

// The data-trigger detail form: which commands start the data trigger
// (READ, WRITE, a chosen command, at data addresses) and the data pattern
// it waits for. The LA data-trigger dialog embeds it; the SD 3.0 and eMMC
// pages show it in PA_SD_DataTrigger. It exchanges its settings with a
// 616-byte image of record bytes 240-855 and the 18-byte value block.
class SD_DataTrigDetail : public QWidget
{
    Q_OBJECT

public:
    // The command dialog the form opens for its chosen command: on the
    // entry (36 bytes, changed in place) and its type index (-1 none), the
    // eMMC lists or the SD ones; false when nothing was chosen. Installed
    // with the storage dialogs; without one the button opens nothing.
    using CommandChooser = std::function<bool(quint8 *entry, int *typeIndex, bool emmc, QWidget *parent)>;
    static void SetCommandChooser(CommandChooser chooser);

    explicit SD_DataTrigDetail(QWidget *parent = nullptr);
    ~SD_DataTrigDetail() override;

    // save: the form into the image and the value block; load: from them.
    void ExchangeSettings(quint8 *image, quint8 *values, bool save);
    void UpdateControls();
    // The form as it stands, and whether every edit in use holds a pattern.
    SDDataTrigDetailRecord::Detail CurrentDetail() const;
    bool EditsValid() const;

    QLineEdit *PatternEdit(int i) const { return m_pattern[size_t(i)]; }
    QLineEdit *ReadAddressEdit(int i) const { return m_readAddress[size_t(i)]; }
    QLineEdit *WriteAddressEdit(int i) const { return m_writeAddress[size_t(i)]; }
    QCheckBox *ReadCheck() const { return ckTrigRead; }
    QCheckBox *WriteCheck() const { return ckTrigWrite; }
    QCheckBox *CustomCheck() const { return ckTrigCustomer; }
    QComboBox *PatternSizeBox() const { return cbPatternSize; }
    QComboBox *CustomDirectionBox() const { return cbCustomerRWSel; }
    QRadioButton *MatchRadio() const { return raTrigMatch; }
    QRadioButton *NotMatchRadio() const { return raTrigNotMatch; }
    QGroupBox *PatternGroup() const { return gbDataTrigger; }
    QLabel *CustomCommandLabel() const { return lbCustomCmd; }
    QLabel *PatternPicture() const { return lbSDDataPic; }
    QWidget *ReadAddressRow() const { return wdRdData; }
    QWidget *WriteAddressRow() const { return wdWrData; }

public slots:
    void on_DefaultSetting();
    void on_ckTrigCustomer_clicked();
    void on_bnCustomerCmd_clicked();

private:
    void ShowDetail(const SDDataTrigDetailRecord::Detail &detail);
    QString CommandName(int typeIndex) const;

    QCheckBox *ckTrigRead = nullptr;
    QCheckBox *ckTrigWrite = nullptr;
    QCheckBox *ckTrigCustomer = nullptr;
    QWidget *wdRdData = nullptr;
    QWidget *wdWrData = nullptr;
    QLabel *lbCustomCmd = nullptr;
    QToolButton *bnCustomerCmd = nullptr;
    QComboBox *cbCustomerRWSel = nullptr;
    QLabel *lbSDDataPic = nullptr;
    QGroupBox *gbDataTrigger = nullptr;
    QRadioButton *raTrigMatch = nullptr;
    QRadioButton *raTrigNotMatch = nullptr;
    QComboBox *cbPatternSize = nullptr;
    std::array<QLineEdit *, SDDataTrigDetailRecord::kPatternMax> m_pattern{};
    std::array<QLineEdit *, 4> m_readAddress{};
    std::array<QLineEdit *, 4> m_writeAddress{};
    cEditValueChecker *m_checker = nullptr;
    std::array<quint8, SDDataTrigDetailRecord::kEntrySize> m_command = SDDataTrigDetailRecord::Detail::AnyCommandEntry();
    int m_commandType = -1;
    bool m_emmc = false;
};
