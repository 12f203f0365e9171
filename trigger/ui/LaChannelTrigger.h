#pragma once

#include <QWidget>

class LaTrigButton;
class QAction;
class QMenu;
struct LaTrigSetting;

// The grid of per-channel trigger buttons that the LA trigger dialogs embed:
// each button holds a channel's condition (low, high, any, rising, falling,
// either), chosen from a menu; at most one channel of a grid holds an edge.
// The grid loads one trigger level of an LA trigger setting and stores it
// back (ChannelTriggerConditions).
//
// Two forms: the single-level grid (buttons named by channel, gaps 10/10,
// laid over its parent's area whenever it is shown) and the state-machine
// grid (at most 32 channels from a first channel, named by pod letter and
// channel, gaps 5/10, its geometry kept). With pod-B mapping the grid's
// buttons 0..3 stand for no channel: disabled, never loaded or stored.
class LaChannelTrigger : public QWidget
{
    Q_OBJECT
public:
    LaChannelTrigger(int iChannels, bool unused, QWidget *parent);
    LaChannelTrigger(int iChannels, int iFirstChannel, bool fPodB, QWidget *parent);
    ~LaChannelTrigger() override;

    // Sets every button from level iLevel of the block.
    void LoadFromTrigRecord(int iLevel, const LaTrigSetting *pSetting, bool fPodB);
    // Writes the buttons into level iLevel. The grid of channel 0 clears the
    // level first; a grid from another first channel only adds its bits, so
    // the grid of channel 0 is stored first.
    void StoreToTrigRecord(int iLevel, LaTrigSetting *pSetting, bool fPodB) const;
    void ResetConditions();

    int ButtonCount() const { return iBtnCount; }
    LaTrigButton *Button(int index) const;
    int Condition(int index) const;
    QMenu *ConditionMenu() const { return pCondMenu; }
    int CurrentButton() const { return iCurBtn; }

public slots:
    void on_TrigSelected(QAction *pAction);
    void on_TrigBtnClicked();
    void on_tbSelectType_currentChanged(int);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Build(bool podNames, bool podB);
    void LayOut();

    LaTrigButton **apTrigBtn = nullptr;
    QMenu *pCondMenu = nullptr;
    int iCurBtn = -1;
    int iBtnCount = 0;
    int iFirstChannel = 0;
    bool fFixedGeometry = false;
    int iHGap = 10;
    int iVGap = 10;
};
