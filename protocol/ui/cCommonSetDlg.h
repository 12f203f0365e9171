#pragma once

#include "protocol/ui/cCommonWidgetChange.h"

#include <QList>
#include <QStringList>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class cChannelWidget;
class cThresWidget;

// The base of every protocol's settings page (created through module slot 5
// and shown in the protocol settings dialog). It owns the page's channel and
// threshold widgets, which the page places in its layout, and the storage
// channel widget, hidden unless a storage page shows it. The dialog drives a
// page only through the four slots.
class cCommonSetDlg : public cCommonWidgetChange
{
    Q_OBJECT
public:
    // Makes the storage probe and channel widget of a page (its parent);
    // the storage subsystem installs it. Without one a page has none.
    using StorageChannelWidgetFactory = std::function<QWidget *(QWidget *page)>;
    static void SetStorageChannelWidgetFactory(StorageChannelWidgetFactory factory);

    explicit cCommonSetDlg(QWidget *parent = nullptr);
    ~cCommonSetDlg() override;

    cChannelWidget *ChannelWidget() const { return m_channelWidget; }
    // Sets the channel widget up for a bus: its capture line bit (which the
    // data-rate detection reads), the device's channels (16 without a
    // device), the signal labels and the port kind, with the page's
    // threshold widget and no external port.
    void SetupBusChannels(int lineBit, const QStringList &signalLabels, int portKind);
    // The serial-bus pages' layout: the options group, then the threshold
    // widget in its grid, then the channel widget in its grid.
    void LayOutBusPage(QWidget *options, QGridLayout *thresholdGrid, QGridLayout *channelGrid);
    // The pages drawn with the channel widget on top: its grid in the area
    // "gridLayoutWidget_2", then the widgets `between` (options, notices),
    // then the threshold widget's grid in the area "gridLayoutWidget".
    void LayOutChannelsFirst(QGridLayout *channelGrid, const QList<QWidget *> &between, QGridLayout *thresholdGrid);
    // One row of an options grid: a label in column 0, its list in column 1.
    // The label text is translated in the page's own context; a null
    // `boxName` leaves the list's object name as it is.
    struct ComboRow
    {
        QComboBox *box;
        const char *boxName;
        const char *labelName;
        const char *label;
    };
    // Adds the rows from row 0 on, each label a child of `owner`; returns
    // the labels in row order.
    QList<QLabel *> AddComboRows(QGridLayout *grid, QWidget *owner, const QList<ComboRow> &rows);
    cThresWidget *ThresWidget() const { return m_thresWidget; }
    QWidget *StorageChannelWidget() const { return m_storageChannelWidget; }

public slots:
    // Moves the controls' values into the module's parameter block.
    virtual void SettingOK() = 0;
    void SettingCancel() {}
    // Resets the controls to the module's defaults.
    virtual void SettingDefault() = 0;
    virtual void on_CustDlgClickOK() {}

private:
    QWidget *m_storageChannelWidget = nullptr;
    cChannelWidget *m_channelWidget;
    cThresWidget *m_thresWidget;
};
