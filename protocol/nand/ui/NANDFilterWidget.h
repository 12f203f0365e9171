#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

#include <memory>

class QString;
class cProtocolFilter;
class cProtocolModule;

// The NAND display-filter panel: command codes, two row-address ranges,
// data cycles, two busy-time ranges, chip enables and repeated READ STATUS
// rows. It only moves values between its controls and the module's 488-byte
// filter block: FilterApply writes the controls under the block's lock,
// FilterUpdate2UI shows an active block, FilterClear empties both. A filter
// whose block has another size is left alone.
//
// A bound that cannot be read (a row bound that is no unsigned 32-bit
// hexadecimal number, a busy bound that is no finite decimal number) is
// painted red and applied as off.
class NANDFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    static constexpr int kMaxCommands = 32;

    // `filter` is the module's and not owned.
    explicit NANDFilterWidget(cProtocolFilter *filter, QWidget *parent = nullptr);
    ~NANDFilterWidget() override;

    // A row bound's text read as an unsigned 32-bit hexadecimal number.
    static bool ReadRowBound(const QString &text, qint64 *value);
    // A busy bound's text read as a finite decimal number of microseconds.
    static bool ReadBusyBound(const QString &text, double *value);
    // A busy bound as the shortest text that reads back as the same value.
    static QString BusyBoundText(double value);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

    // The command text as at most 32 codes.
    void UIUpdate2Param(QString text, quint32 *codes, quint32 *count);
    // The first `*count` codes (at most 32) as the command text.
    QString ParamUpdate2UI(quint32 *codes, quint32 *count);

private:
    struct Form;

    bool Writable() const;
    void CheckBound(int index);

    cProtocolFilter *m_filter;
    std::unique_ptr<Form> m_form;
};

// Module slot 6: the panel on the module's filter, without a parent.
cCommonFilterDlg *CreateNANDFilterWidget(cProtocolModule *module);
