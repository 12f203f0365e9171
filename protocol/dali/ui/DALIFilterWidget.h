#pragma once

#include "protocol/dali/core/cDALIFilter.h"
#include "protocol/ui/cCommonFilterDlg.h"

#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The DALI filter panel: address/data byte ranges (up to 20), commands and
// addressing types whose rows are hidden. Edits stay in the panel until
// Apply writes them into the filter block.
class DALIFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit DALIFilterWidget(cDALIFilter *filter, QWidget *parent = nullptr);

    QLineEdit *HexField(int i) const { return m_fields[i]; }
    QListWidget *ConditionList() const { return m_listWidget; }
    QListWidget *CommandList() const { return m_listWidget_2; }
    QCheckBox *TypeBox(int i) const { return m_typeBoxes[i]; }
    const std::vector<cDALIFilter::Condition> &Conditions() const { return m_conditions; }

    // "%1 <= Address <= %2 , %3 <= Data <= %4" in lower-case hex, 255 as "XX":
    // how a stored condition is listed.
    static QString StoredConditionText(const cDALIFilter::Condition &c);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;
    void on_pbAdd_clicked();
    void on_pbDelete_clicked();
    void on_pbSelAll_clicked();
    void on_pbClrAll_clicked();
    void on_listWidget_2_itemPressed(QListWidgetItem *item);

private:
    void FilterHexField(QLineEdit *field);
    void SetFilterEnabled(bool on);

    cDALIFilter *m_filter;
    QLineEdit *m_fields[4];
    QListWidget *m_listWidget;
    QListWidget *m_listWidget_2;
    QCheckBox *m_typeBoxes[DALILayout::kHideFlagCount];
    std::vector<cDALIFilter::Condition> m_conditions;
    std::vector<int> m_savedCommands;
};
