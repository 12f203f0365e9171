#pragma once

#include "page/core/CursorMeasBlock.h"
#include "waveform/core/CURSOR_INFO.h"

#include <QWidget>

class LaCursorMeas_Unit;
class QFrame;
class QHBoxLayout;
class QToolButton;
class vXDataStream;

// The cursor measurement panel of a page: three rows, each measuring between
// a pair of cursors, and three toggle buttons choosing for all rows whether
// they show the time difference, its frequency or the number of sample
// periods. It reads the waveform area's cursor record and never changes it.
// Its mode and pairs are the cursor block of the page file.
class LaCursorMeas : public QWidget
{
    Q_OBJECT
public:
    explicit LaCursorMeas(QWidget *parent = nullptr);
    ~LaCursorMeas() override;

    int Mode() const { return mode; }
    LaCursorMeas_Unit *Row(int row) const { return rows[row]; }
    QToolButton *TimeButton() const { return pbTime; }
    QToolButton *FrequencyButton() const { return pbFreq; }
    QToolButton *SampleCountButton() const { return pbTrans; }

    // The panel's piece of the page body: its mode and the cursor pair of
    // each row.
    CursorMeasBlock Block() const;
    bool Save(vXDataStream &stream) const;
    // Takes the mode at once and keeps the pairs until ApplyLoadedPairs.
    void TakeBlock(const CursorMeasBlock &block);
    // Reads a block and takes it; false with `error` for a damaged block,
    // the panel then stays as it was.
    bool Load(vXDataStream &stream, QString *error);
    // Gives the rows the pairs of the last Load, once the page's restored
    // cursor record is in place; nothing when none are pending.
    void ApplyLoadedPairs();
    bool PairsPending() const { return pairsPending; }

public slots:
    void onCursorUpdate(LPCURSOR_INFO pCursorInfo);
    void onCursorMoved();
    void SampleRateChanged(quint64 i64SampleRate);
    void on_pbTime_clicked();
    void on_pbFreq_clicked();
    void on_pbTrans_clicked();

private:
    void SetMode(int value);

    QFrame *frCursorMeas = nullptr;
    QHBoxLayout *hlFrame = nullptr;
    QToolButton *pbTime = nullptr;
    QToolButton *pbFreq = nullptr;
    QToolButton *pbTrans = nullptr;
    int mode = CursorMeasBlock::Time;
    CursorMeasBlock loaded;
    bool pairsPending = false;
    LaCursorMeas_Unit *rows[CursorMeasBlock::kRowCount] = {};
};
