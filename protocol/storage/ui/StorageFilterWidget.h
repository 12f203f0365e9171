#pragma once

#include "protocol/storage/core/StorageFilterLists.h"
#include "protocol/ui/cCommonFilterDlg.h"

#include <QString>
#include <QVector>

class QCheckBox;
class QListWidget;
class cProtocolFilter;

// One check box of a group: its object name and the index of the group's
// word that it stores (and shows, translated).
struct StorageFilterBox
{
    const char *object;
    int word;
};

// A group of check boxes under a category box, and the list of the filter
// block that the group writes.
struct StorageFilterGroup
{
    const char *line;       // object name of the separator above the group
    const char *toggle;     // object name of the category box
    const char *toggleText; // its text
    const char *const *words;
    int count;                     // words, boxes and stored entries at most
    const StorageFilterBox *boxes; // in form order, two to a row
    const int *applyOrder;         // the words in the order FilterApply stores them
    StorageFilterLists::List list;
    // A box of the group's own below its boxes (object name and text), or
    // none: the category box leaves it alone and the bus reads it itself
    // (AddGroupEntries, ShowOtherEntry).
    const char *ownBox = nullptr;
    const char *ownBoxText = nullptr;
};

// The constant description of a storage bus's filter panel: its command
// list, its groups and the block they write.
struct StorageFilterForm
{
    const char *name;    // object name of the panel, context of its texts
    const char *heading; // object name of the label above the command list
    const char *const *rows;
    int rowCount;
    StorageFilterLists::List commands; // a checked row stores its text up to its first blank
    const StorageFilterGroup *groups;
    int groupCount;
    int blockSize; // the filter block the panel writes; another is left alone
};

// A group and a form from arrays, their lengths checked against each
// other: one box and one place in the apply order per word.
template <int N>
constexpr StorageFilterGroup MakeStorageFilterGroup(const char *line, const char *toggle,
                                                    const char *toggleText, const char *const (&words)[N],
                                                    const StorageFilterBox (&boxes)[N],
                                                    const int (&applyOrder)[N], StorageFilterLists::List list)
{
    return {line, toggle, toggleText, words, N, boxes, applyOrder, list};
}
template <int N>
constexpr StorageFilterGroup MakeStorageFilterGroup(const char *line, const char *toggle,
                                                    const char *toggleText, const char *const (&words)[N],
                                                    const StorageFilterBox (&boxes)[N],
                                                    const int (&applyOrder)[N], StorageFilterLists::List list,
                                                    const char *ownBox, const char *ownBoxText)
{
    return {line, toggle, toggleText, words, N, boxes, applyOrder, list, ownBox, ownBoxText};
}
template <int Rows, int Groups>
constexpr StorageFilterForm MakeStorageFilterForm(const char *name, const char *heading,
                                                  const char *const (&rows)[Rows],
                                                  StorageFilterLists::List commands,
                                                  const StorageFilterGroup (&groups)[Groups], int blockSize)
{
    return {name, heading, rows, Rows, commands, groups, Groups, blockSize};
}

// The filter panel of a storage bus, built from its form: a check list of
// commands and groups of check boxes. Every checked item names rows to
// hide. FilterApply writes the selection into the filter's block (under
// the block's lock: a hide pass may be reading it), FilterClear switches
// the block off and clears the panel, FilterUpdate2UI shows an enabled
// block again. What a block stores is English (the rows' text, the groups'
// words), whatever language the panel shows.
class StorageFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    StorageFilterWidget(const StorageFilterForm &form, cProtocolFilter *filter);

    // The form's own size: its controls stand at fixed places, so a
    // scroll area around the panel scrolls rather than squeezing it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The key a command row stores ("ACMD41 SD_SEND_OP_COND" gives "ACMD41 ").
    static QString RowKey(const QString &row);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;
    // Flips the check state of every selected row of the command list.
    void FtrMark_cmd();
    void on_pbSelectAll_clicked();
    void on_pbClearAll_clicked();
    // A category box: its group's boxes follow it and can be changed by hand
    // only while it is off.
    void ToggleGroup(int group, bool on);

protected:
    // Entries a bus stores in a group's list beyond its boxes' words, after
    // them; none here.
    virtual void AddGroupEntries(int group, QVector<QString> *entries) const;
    // A stored entry of a group's list that is none of its words, as
    // FilterUpdate2UI meets it; ignored here.
    virtual void ShowOtherEntry(int group, const QString &entry);

private:
    bool Writable() const;
    QString Text(const char *text) const;

    const StorageFilterForm m_form;
    cProtocolFilter *m_filter;
    QListWidget *m_list = nullptr;
    QVector<QVector<QCheckBox *>> m_boxes; // per group, by word
};

// Unchecks every row of the panel's command list ("listWidget").
void ClearCommandMarks(QWidget *panel);
