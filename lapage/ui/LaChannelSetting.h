#pragma once

#include "lapage/core/ChannelSettingEdit.h"
#include "waveform/core/CHINFO.h"

#include <QTimer>
#include <QWidget>

class QAction;
class QComboBox;
class QDial;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

// The small frameless popup in which the user edits one label of an LA page:
// name, colour, value display type, kind (signal, group, bus decode,
// oscilloscope channel), channels, and an oscilloscope channel's scale and
// offset. It works on its own copy (ChannelSettingEdit) and reports the
// whole copy after every change; the display applies it at once. It closes
// by itself once the pointer has left it and the keyboard focus is
// elsewhere, and deletes itself when closed.
class LaChannelSetting : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCloseInterval = 500;

    // record: the label as the display has it; memory: its kind memory (or
    // null); decoders: the program's decoder plug-in names.
    LaChannelSetting(const CHINFO &record, const LabelKindMemory *memory, int totalChannels, int podCount,
                     bool podB, const QStringList &decoders, QWidget *parent);
    ~LaChannelSetting() override;

    const ChannelSettingEdit &Edit() const { return m_edit; }
    bool IsBusy() const { return m_busy; }
    bool IsDismissed() const { return m_dismissed; }
    QMenu *ChannelMenu() const { return m_channelMenu; }
    QMenu *ColourMenu() const { return m_colourMenu; }
    QMenu *ValueTypeMenu() const { return m_valueMenu; }
    QTimer *CloseTimer() { return &m_closeTimer; }

signals:
    void sig_OnChInfoChanged(LPCHINFO info);
    void sig_bnLaProtocolSetting_clicked();

public slots:
    void on_ForceClose();

private slots:
    void onLabelNameChanged();
    void onbnColorMenu_clicked(QAction *action);
    void onbnChannelMenu_clicked(QAction *action);
    void on_ValueTypeChanged(QAction *action);
    void on_cbDecode_currentIndexChanged(int index);
    void on_bnProtocolSetting_clicked();
    void on_bnBusSetting_clicked();
    void on_raSignal_clicked();
    void on_raParaBus_clicked();
    void on_raDecode_clicked();
    void on_dlVoltDiv_valueChanged(int value);
    void on_dlGndOfs_valueChanged(int value);
    void on_CloseTimer();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildForm();
    void BuildMenus();
    // The copy into the controls (enables, texts, dials), without reports.
    void ShowState();
    void ShowColour(QAction *action);
    void ShowDsoControls();
    void Report();
    void Dismiss();
    // Ends a slot's dialog run; a dismissal that came meanwhile happens now
    // (true: the popup is going).
    bool EndBusy();
    // The popup's focus left it: close unless the pointer is inside or a
    // dialog of the popup runs.
    void FocusLost();

    ChannelSettingEdit m_edit;
    int m_totalChannels;
    int m_podCount;
    bool m_podB;
    bool m_mouseInside = false;
    bool m_busy = false;
    bool m_dismissed = false;
    bool m_showing = false;
    bool m_closed = false;
    bool m_dismissWhenIdle = false;
    QTimer m_closeTimer;
    QMenu *m_colourMenu = nullptr;
    QMenu *m_channelMenu = nullptr;
    QMenu *m_valueMenu = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_colour = nullptr;
    QPushButton *m_valueType = nullptr;
    QRadioButton *m_signal = nullptr;
    QRadioButton *m_group = nullptr;
    QRadioButton *m_decode = nullptr;
    QPushButton *m_channel = nullptr;
    QToolButton *m_busSetting = nullptr;
    QComboBox *m_decoder = nullptr;
    QToolButton *m_protocolSetting = nullptr;
    QFrame *m_dsoLine = nullptr;
    QDial *m_voltDiv = nullptr;
    QDial *m_offset = nullptr;
    QLabel *m_voltDivText = nullptr;
    QLabel *m_offsetText = nullptr;
};
