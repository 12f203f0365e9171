#pragma once

#include "lapage/core/BusSettingEdit.h"
#include "waveform/core/CHINFO.h"

#include <QDialog>
#include <QVector>

class ChInfoCopy;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Bus Settings": the channels of a bus label's signals and their bit order,
// over BusSettingEdit. The record is rewritten only by OK (exec() returns 1);
// it must outlive the dialog's run.
class LaBusSetting : public QDialog
{
    Q_OBJECT
public:
    LaBusSetting(ChInfoCopy *record, int channelCount, int podCount, bool podBMapping, QWidget *parent = nullptr);
    ~LaBusSetting() override;

    const BusSettingEdit &Edit() const { return m_edit; }
    QPushButton *ChannelButton(int index) const { return m_buttons.value(index); }
    QMenu *ChannelMenu(int index) const { return m_menus.value(index); }
    // Shown when the record had more channels than the dialog has buttons.
    QLabel *TruncatedNote() const { return m_truncated; }

private slots:
    void on_bnAddSignal_clicked();
    void on_bnDelSignal_clicked();
    void on_raUserDefined_clicked();
    void on_raQuickSetup_clicked();
    void on_ChBtnMenuClicked(QAction *action);
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_bnBusHLSwap_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateButtons();

    BusSettingEdit m_edit;
    ChInfoCopy *m_record;
    int m_podCount;
    bool m_podB;
    bool m_shown = false;
    int m_currentButton = -1;
    QVector<QMenu *> m_menus;
    QVector<QPushButton *> m_buttons;
    QRadioButton *m_quick = nullptr;
    QRadioButton *m_user = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_del = nullptr;
    QLabel *m_truncated = nullptr;
};
