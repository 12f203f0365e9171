#pragma once

#include "waveform/core/CHINFO.h"
#include "waveform/core/CURSOR_INFO.h"
#include "waveform/core/DecodeDataSetting.h"
#include "waveform/core/LaLabelContext.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/WaveformModelSection.h"
#include "waveform/core/WaveformSection.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <array>
#include <atomic>
#include <memory>

class ChannelLabel;
class DecodeRowSource;
class DecoderCatalog;
class LaDecodeHandler;
class LaUserComment;
struct LA_DECODE_PARAM;
class QAbstractTableModel;
class QAction;
class QGestureEvent;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QScrollBar;
class WaveformAreaHost;
class WaveformTextExporter;
class vXDataStream;

// The waveform display of a logic-analyzer page (also the waveform view of a
// protocol-analyzer page and of the raw-file viewer): rows of channels,
// buses, decoder results and stacked oscilloscope traces with their labels,
// the time ruler, the cursors, hover information and the zoom-window
// picture. A thin painter and event wrapper over WaveformAreaModel, which
// holds the data and the rules; the painting is split by concern over
// WaveformArea_Paint.cpp (frame and columns), WaveformArea_Rows.cpp (channel
// and bus rows), WaveformArea_DecodeRows.cpp (decoder and oscilloscope rows),
// WaveformArea_Ruler.cpp (ruler, cursors, hover, measurement) and
// WaveformArea_Zoom.cpp (zoom window).
//
// GUI thread only, except the page-load path (onAddLabel / onDelLabel with
// fTemp), which runs while the data is marked busy and makes no widgets.
class WaveformArea : public QWidget, public LaLabelContext
{
    Q_OBJECT
public:
    static constexpr int MaxLabels = WaveformLabels::MaxLabels;
    static constexpr int SplitterWidth = 8;
    static constexpr int ButtonSize = 26;
    static constexpr int MaxPopupRows = 4;
    static constexpr int PopupRowPitch = 16;
    static constexpr int EventAttachDecoders = 1003;

    // An LA page passes (false, pods x channels per pod, pods), a PA page
    // (true, 128, 4), the raw-file viewer (false, 64, 4). decoders is the
    // program's decoder plug-in list; without one the area offers none.
    WaveformArea(bool isPAPage, int channelCount, int podCount, QWidget *parent = nullptr,
                 const DecoderCatalog *decoders = nullptr);
    ~WaveformArea() override;

    // The page that shows the area (its sample rate, unfiltered rows and
    // store mode); none by default. Set before the area loads or saves.
    void SetHost(WaveformAreaHost *host) { m_host = host; }
    WaveformAreaHost *Host() const { return m_host; }

    WaveformAreaModel &Model() { return m_model; }
    const WaveformAreaModel &Model() const { return m_model; }
    WaveformStore *Store() { return &m_model.store; }
    ActivitySummaryStore *Summary() { return &m_model.summary; }
    LPCURSOR_INFO CursorInfo() { return &m_model.cursors.info; }
    bool IsPAPage() const { return m_model.IsPAPage(); }
    ChannelLabel *RowWidget(int index) const { return m_rowWidgets[size_t(index)]; }
    QWidget *LabelArea() const { return m_labelArea; }
    QScrollBar *HorizontalBar() const { return m_hBar; }
    QScrollBar *VerticalBar() const { return m_vBar; }
    QMenu *AddMenu() const { return m_addMenu; }
    QMenu *DecoderMenu() const { return m_decoderMenu; }
    QMenu *TimeDivMenu() const { return m_timeDivMenu; }
    QPushButton *ZoomInButton() const { return m_zoomIn; }
    QPushButton *ZoomOutButton() const { return m_zoomOut; }
    QPushButton *AddLabelButton() const { return m_addLabel; }
    QPushButton *DeleteLabelButton() const { return m_delLabel; }
    QPushButton *CommentButton() const { return m_commentButton; }
    QMenu *CommentMenu() const { return m_commentMenu; }
    QPushButton *StopDecodeButton() const { return m_stopDecode; }
    QPushButton *DecodeButton() const { return m_decode; }
    const QCursor *MouseCursor(int index) const;
    QFont AreaFont() const { return m_areaFont; }

    // --- page-facing operations ---
    void OnDeviceTypeChanged(int channelCount, int podCount);
    void RebuildAfterLoad();
    bool IsDecoding() const { return m_outstandingRuns > 0; }
    void StopDecodeAndWait();

    // --- decoder binding of decode labels (WaveformArea_Decoders.cpp) ---
    // Creates, binds and starts the handlers of all decode labels (-1) or of
    // one; nothing while runs are outstanding or without plug-ins, a page or
    // a sample rate.
    void AttachDecoders(int index);
    bool HasDecodeLabel() const;
    // The decoder's channel list of a label and its length; null without one.
    const qint32 *GetLabelDecodeSetting(int index, int *count) const;
    // The parameter block of a label's decoder; null without one.
    LA_DECODE_PARAM *HasLabelDecoder(int index) const;

    // The labels as the trigger dialogs read them.
    int LabelCount() const override;
    QString LabelName(int index) const override;
    int LabelKind(int index) const override;
    QString LabelDecoderName(int index) const override;
    QByteArray LabelDecoderSetting(int index) const override;
    QVector<int> LabelChannels(int index) const override;
    QVector<int> LabelDecodeChannels(int index, bool *hasDecoder = nullptr) const override;
    bool CursorBlock(CURSOR_INFO *out) const override;
    bool SampleRowAt(qint64 t, QByteArray *row) const override;
    void FindDecodeLabelByTitle(const QString &title);
    LaDecodeHandler *DecodeHandler(int index) const;
    int OutstandingDecodeRuns() const { return m_outstandingRuns; }
    void ClearDecodeStopRequest();
    bool IsLabelDrawable(const CHINFO &label, int index) const;
    bool IsChannelPresent(int channel) const { return m_model.IsChannelPresent(channel); }
    void ApplyGlitchFilterMarks();
    void ShowHintMessage(const QString &text);
    bool GetSampleBit(qint64 row, int channel) const { return m_model.GetSampleBit(row, channel); }
    void SetFileBackedStore(bool on);
    // The stacked oscilloscope's channel records (the caller keeps them).
    void SetDsoChannels(const LA_DSO_CHANNEL *channels, int count);
    void RetranslateUi();

    // The waveform section of the page file and the swap data
    // (WaveformArea_File.cpp). They run on the file-job thread while the GUI
    // thread shows the wait dialog: the loads mark the data busy, make no
    // widgets (RebuildAfterLoad does on the GUI thread) and commit only what
    // was read whole. progress, when given, is the page's 0..10,000 value.
    // A failed call leaves its reason in FileError().
    bool onSaveLAW(vXDataStream *pDataStream, bool fSettingOnly = false, int *pFileProgress = nullptr,
                   quint64 i64StartTS = ~quint64(0), quint64 i64EndTS = ~quint64(0), bool fSWFilter = false);
    bool onLoadLAW(vXDataStream *pDataStream, int *pFileLoadProgress, const std::atomic<bool> *pfForceStop);
    bool SaveSwapData(vXDataStream &stream, bool clearAfter, int *progress, bool swFilter);
    // The swap file is the only copy of the data: a failed call leaves the
    // store empty, never with a part of the records.
    bool LoadSwapData(vXDataStream &stream, int *progress);
    // Frees the data from the file-job thread once the drawing pass of the
    // GUI thread is over: stops the decoders, drops their results, clears
    // both stores. keepBusy: the data stays marked busy (a swapped-out page,
    // until LoadSwapData); otherwise the empty page draws again.
    void ClearFromFileJob(bool keepBusy);
    QString FileError() const { return m_fileError; }
    // The labels as the section and the text exports hold them.
    QVector<WaveformSection::Label> SectionLabels() const;
    // The area's side of its waveform section, for the page body that writes
    // and reads the section from the area's model: the layout it keeps, how
    // the area takes a loaded section (labels without widgets until
    // RebuildAfterLoad, decoders made for decode labels) and the read
    // options (the host's store mode). The loader marks the data busy first
    // (WaitForDrawingPass).
    WaveformSectionLayout SectionLayout() const;
    WaveformModelSection::Hooks SectionHooks();
    WaveformSectionReader::Options SectionReadOptions(int *progress, const std::atomic<bool> *abort);
    // Marks the data busy and waits until no drawing pass reads it (a loader
    // off the GUI thread calls it before it changes the store).
    void WaitForDrawingPass();
    // Text exports between two timestamps (0: buffer start / end) and their
    // size estimates.
    bool onSaveTransText(const QString &strFileName, int *piProgress, quint64 i64StartTS, quint64 i64EndTS,
                         quint64 i64SampleRate, int iFlag, const std::atomic<bool> *pfForceStop);
    bool onSaveSampleText(const QString &strFileName, int *piProgress, quint64 i64StartTS, quint64 i64EndTS,
                          quint64 i64SampleRate, int iFlag, const std::atomic<bool> *pfForceStop);
    bool onSaveStateText(const QString &strFileName, int *piProgress, quint64 i64StartTS, quint64 i64EndTS,
                         quint64 i64SampleRate, int iFlag, const std::atomic<bool> *pfForceStop);
    quint64 GetEstimateTransFileSize(quint64 i64StartTS, quint64 i64EndTS, quint64 i64SampleRate) const;
    quint64 GetEstimateSampleFileSize(quint64 i64StartTS, quint64 i64EndTS, quint64 i64SampleRate) const;
    quint64 GetEstimateStateFileSize(quint64 i64StartTS, quint64 i64EndTS, quint64 i64SampleRate) const;

    // --- user notes (WaveformArea_Comments.cpp) ---
    // The window of note i (null while a loaded note waits for
    // RebuildAfterLoad); the note records are the model's.
    LaUserComment *CommentWindow(int index) const;
    int CommentCount() const { return m_model.comments.size(); }
    // The kind the comment menu armed (0 text, 1 picture).
    int CommentKind() const { return m_commentKind; }
    // The first record's timestamp: note times count from it.
    quint64 FirstRecordTime() const;
    // Draws every note's region and arrow into the view (widget painter).
    void DrawComments(QPainter *widget);

    // --- time axis ---
    quint64 XToTimeStamp(int x) const { return m_model.axis.XToTimeStamp(x); }
    int TimeStampToX(quint64 t) const { return m_model.axis.TimeStampToX(t); }
    void CenterOnTimeStamp(quint64 t, bool placeCursor);
    void ZoomAt(int x, int direction);
    void UpdateScrollBars();
    void UpdateLayout(bool force);
    void LayoutLabelWidgets();
    void PlaceOverlayButtons();
    void ApplyLabelHeightSetting();
    int HighestTimeDivIndex();
    qint64 FindTimeStampIndex(qint64 lo, qint64 hi, quint64 t) const;
    int HitTestCursor(const QPoint &p) const;
    int HitTestDsoTrace(const QPoint &p) const;
    void PlaceCursorSnapped(const QPoint &p, int cursor);
    static QString FormatTimeValue(quint64 ps, bool noSeconds);
    quint64 GetTriggerTimeStamp() const { return m_model.axis.GetTriggerTimeStamp(); }
    bool HasExpandMarker(int index) const;
    void ScrollLabelsBy(int steps);
    int LabelScrollOffset() const { return m_labelScrollOffset; }
    // The kinetic scroll after a hand pan is released (see
    // WaveformTimeAxis::StartFling); false when the pan was too short.
    bool StartKineticScroll(qint64 msSincePress, int dx, qint64 msSinceLastMove);
    // The 100 ms timer that scrolls the label column while a row is dragged.
    QTimer *AutoScrollTimer() { return &m_vScrollTimer; }
    // Top of row `index` in label-column coordinates (scroll offset applied).
    int RowTop(int index) const;

    // --- menus, merge and decompose (WaveformArea_Menus.cpp) ---
    void ShowContextMenu(QPoint at, int kind);
    QMenu *ContextMenu() const { return m_contextMenu; }
    QMenu *SaveRecallMenu() const { return m_saveRecallMenu; }
    // The right-button menu's state bits for the current selection.
    int ContextMenuState() const;
    void BuildTimeDivMenu();
    void ZoomToRange(quint64 t1, quint64 t2);
    void MergeLabels(int target);
    void DecomposeLabel(int row);
    QStringList GetDecodeLabelList() const;

    // --- mouse (WaveformArea_Mouse.cpp) ---
    void HandleLeftPress(QMouseEvent *e);
    void HandleLeftRelease(QMouseEvent *e);
    void HandleRightPress(QMouseEvent *e);
    void HandleRightRelease(QMouseEvent *e);
    // The label row at a y of the area (-1 none); rows end at their bottom.
    int LabelRowAt(int y) const;
    // The drop place of a label drag at y: insert before `row` (merge false)
    // or merge into it; row = label count inserts at the end; -1 none.
    int DropPlaceAt(int y, bool &merge) const;
    struct MouseState
    {
        QPoint current;
        QPoint previous;
        QPoint pressPoint;
        QPoint releasePoint;
        qint64 elapsedAtRelease = 0;
        qint64 elapsedAtMove = 0;
        bool pan = false;
        bool dsoDelayDrag = false;
        bool labelColumnDrag = false;
        bool channelColumnDrag = false;
        int rowHeightLabel = -1;
        int grabbedCursor = -1;
        int dsoTraceLabel = -1;
        bool labelPressArmed = false;
        bool labelDragActive = false;
        bool labelDragMoved = false;
        int pressedLabel = -1;
        bool measurementDrag = false;
    };
    const MouseState &Mouse() const { return m_mouse; }
    // The cursor picture of a time cursor: 5, 4, 13, 7, ... for A, B, C, ...
    static int CursorHandPicture(int cursor);

    // --- wheel, pinch and keys (WaveformArea_Keys.cpp) ---
    bool HandleGesture(QGestureEvent *e);
    // The pulse tables of the selected single-channel labels in mode 'A',
    // 'H' or 'L', written to the working folder; the paths written.
    QStringList WritePulseStatistics(char mode);

    // --- cursors and searches (WaveformArea_Search.cpp) ---
    // Sets the bits of every channel of every selected label into mask; true
    // when a label is selected.
    bool SelectedLabelChannelMask(RowBits &mask) const;

    // --- label save and recall, CSV import (WaveformArea_LabelFiles.cpp) ---
    QLineEdit *SlotNameEdit() const { return m_slotNameEdit; }
    // Replaces the labels by those of a slot; false (labels untouched) when
    // the slot cannot be read.
    bool RecallLabelSlot(const QString &name);
    // The import of one file, after the file was chosen.
    void ImportLabelsFromCsv(const QString &path);
    QString ReportTitle() const { return m_reportTitle; }
    QString ReportText() const { return m_reportText; }

    // --- labels ---
    void MoveSelectedLabels(int targetRow);
    bool StepDsoScale(int index, int steps);
    bool DragDsoOffset(int index, const QPoint &mouse);
    void UpdateChannelMask() { m_model.labels.UpdateChannelMask(); }
    QVector<int> GetSelectedLabelIndexes() const { return m_model.labels.GetSelectedLabelIndexes(); }
    void ResetLabelCount();
    // The row widgets follow the label table: texts, flags, geometry.
    void SyncRowWidgets();

    // --- drawing (painter on the widget, painter on the overlay) ---
    void DrawArea(QPainter *widget, QPainter *overlay);
    void DrawUnavailableRow(QPainter *painter, const CHINFO &label, int x, int y, int width, int height);
    void DrawChannelColumn(QPainter *overlay);
    void DrawCommentRect(QPainter *widget);
    void DrawChannelRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w, int h,
                        quint64 tickInterval);
    void DrawSymbolTicks(QPainter *widget, const QVector<QPoint> &path, int channel, quint64 tickInterval,
                         int x0, int w);
    void DrawBusRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w, int h);
    void DrawBusChartRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w,
                         int h);
    void DrawExpandedBusRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w,
                            int h);
    void DrawDecodeRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w, int h,
                       int index);
    void DrawExpandedDecodeRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w,
                               int h, int index);
    void DrawDsoRow(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w, int h);
    void DrawDsoTrace16(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w,
                        int h);
    void DrawDsoTraceDouble(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w,
                            int h);
    void DrawDsoGraticule(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w,
                          int h);
    void DrawTimeRuler(QPainter *widget, QPainter *overlay);
    void DrawCursors(QPainter *widget, QPainter *overlay, int viewWidth);
    void DrawHoverInfo(QPainter *widget);
    // The label kind under a y of the area (-1 none); index and channel of
    // the row or channel sub-row.
    int HitTestLabelRow(int y, int &index, int &channel) const;
    bool FindPulseAround(quint64 t, int channel, quint64 &start, quint64 &end, int &level) const;
    void DrawMeasureBox(QPainter *widget, QPainter *overlay);
    bool GetMeasureChannel(RowBits &mask, int index, const QPoint &p, QString &name) const;

    // --- zoom window ---
    int CalcLabelPopupHeight(int selection) const;
    QPixmap RenderZoomWindowPixmap(int selection, int width, int height);
    void DrawZoomViewMask(QPainter *painter, int width, int height);
    void DrawZoomCursorLines(QPainter *painter, int width, int height);

    // Regions of the area (widget coordinates, inclusive edges).
    QRect AreaRect;
    QRect HeaderRect;
    QRect RulerRect;
    QRect LabelColumnRect;
    QRect LabelSplitterRect;
    QRect ChannelColumnRect;
    QRect ChannelSplitterRect;
    QRect ViewRect;
    QRect HScrollRect;
    QRect VScrollRect;
    int rulerSpacing = 100; // pixels between major ruler ticks

    // Drag measurement state (set by the mouse handling, read by the drawing).
    struct Measurement
    {
        int label = -1;
        quint64 startTime = 0;
        quint64 currentTime = 0;
        QPoint pressPoint;
        QPoint currentPoint;
        bool boxShown = false;
        bool resultValid = false;
        int transitions = 0;
        quint64 interval = 0;
    } measurement;

    // Comment placing state (the mouse handling sets it): 2 while a
    // rectangle is dragged from commentStart to commentEnd.
    int commentPlacing = 0;
    QPoint commentStart;
    QPoint commentEnd;

signals:
    void QueryDBCnt(quint64 *i64WfmCnt, quint64 *i64DecodeCnt);
    void sig_LabelUpdate(LPCHINFO lpChInfo, int iLabelCount, LPCHINFO lpBackup);
    void sig_CursorUpdate(LPCURSOR_INFO lpCursorInfo);
    void sig_MessageHint(QString strText);
    void sig_CursorMoved();
    void sig_CursorMoved_WithIdx(int iCursorIdx);
    void sig_DisplayRangeChange();
    void sig_ChannelMaskUpdate(quint64 i64ChMask);
    void sig_ChannelMaskUpdate_128(quint64 i64ChMask, quint64 i64ChMaskH);
    void sig_UpdateDecodeReport(QString strReportName, QAbstractTableModel *pTable, int *);
    void sig_UpdateDsoStackInfo(qint64 i64DsoStackDelay);
    void sig_UpdateDecodeProgress(double dbProgress, int iCaptureFlag);
    void sig_SetToolbarDisable(bool fDisable);
    void sig_ShowLastSelectedReport();
    void sig_UpdateTimeStamp(quint64 i64TimeStamp, bool fHighLightFocus);
    void sig_DataChange();
    void sig_CloseChSetting();
    void sig_DecodeLabelUpdate();
    // The channel and bus setting dialogs are the page's: the area asks for
    // them with the label index.
    void sig_OpenChannelSetting(int iLabelIdx);
    void sig_OpenBusSetting(int iLabelIdx);

public slots:
    void ZoomWindowMouseEvent(QEvent *pEvent, int iZoomWidth);
    void onStartCapture();
    void onStopCapture();
    void onClearWaveform();
    void onClearWaveformEx();
    void onDataUpdate();
    bool onAddLabel(LPCHINFO lpChInfo, bool fTemp);
    bool onAddLabel(LPCHINFO lpChInfo);
    void onLabelUpdate(LPCHINFO lpChInfo);
    void onDelLabel(int iIndex, bool fTemp);
    void onDelLabel(int iIndex);
    void onNewtonTimer();
    void onVScrollTimer();
    void onHScroll(int iValue);
    void onHScrollBarDragged(int iValue);
    void onHScrollBarAction(int iAction);
    void onVScroll(int iValue);
    void onSetCenterTimeStamp(quint64 ui64TimeStamp);
    void onLabelChanged(quint8 *bLabelData);
    void onLabelChangedEx(quint8 *bLabelData, int iDecodeCount, DecodeDataSetting *pSetting,
                          const char **pszDecodeName, const char **pszDisplayName, bool fDoAnalysis);
    bool onAddSpecifiedLabel(int iCh, QString strLabelName);
    bool onAddDefaultLabel(bool fFocus);
    bool onAddDefaultLabel();
    bool onAddDefaultParallelBus(bool fFocus);
    bool onAddDefaultParallelBus();
    bool onAddDefaultProtocol(QString strDecodeName);
    void onRefreshDecode();
    void onForceStopDecode();
    void onThreadFinished(QObject *pCurrThread, int iAnalysisCount);
    void onDecodeProgressTimer();
    void onDecodeProgressUpdate(int iProgress, int iFlag);
    void onDecodeException(QString strException);
    void onbnProtocolSettingClicked();
    // "Save As PGV File": the export wizard, then the vector file of the
    // store's rows in the chosen range (WaveformArea_File.cpp).
    void onbnSaveAsPGVFileClicked();
    void onDeleteBnClicked();
    void onDelLabelOptionClicked(int iLabelDelOption);
    void onUpdateMappingPort(bool fMapping, QStringList strName, int iChMapBegin);
    void onUpdatePodBMapping(bool fPodBMapping, bool fLoadFile);
    void onDsoStackInfoUpdate(QString strSN, int iDsoChNum);
    void on_ResetDsoPhase();
    void onZoomBtnClicked();
    void onUpdatePodConnectMask(quint64 i64ChMaskL, quint64 i64ChMaskH);
    void onUpdateCaptureTime(quint64 i64CaptureTime);
    void onUpdateChGlitchFilter(quint8 *pi8FilterOnOff, int iSize, int iValue);
    void onTimeDivMenuClicked(QAction *pAction);
    void onAddMenuSelected(QAction *pAction);
    void onRBtnMenuClicked(QAction *pAction);

    void onCommentAdd();
    void onFinishAddComment();
    void onFinishAddCommentText(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx);
    void onFinishAddCommentPic(LPCOMMENT_INFO pCmt, QRect rect, int iCmtIdx);
    void onReloadUserCommentMenu();
    void onCreateCommentColorSelector(QMenu *pMenu, int iIndex);
    void onCommentShowHide();
    void onCommentColorChange(QAction *pAction);
    void onCommentGoto();
    void onCommentDelete();
    void onDelUserComment(QWidget *pWidget);
    void onDelAllUserComment();

    void onAddNewCursor();
    void onDelCursor(int iCursorIdx);
    void onTrigCursorPosChanged(quint64 i64TrigPos, bool fTrigValid);
    void onCursorMoveByTime(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                            quint64 i64Time_ps);
    void onCursorMoveByEdge(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iChannel,
                            int iEdgeCount, int iEdgeType);
    void onCursorMoveByValueMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                  quint64 i64Value, quint64 i64Mask);
    void onCursorMoveByTextMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                 QString strText);
    void onCursorMoveByPulseWidth(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                  int iPulseType, int iCondition, qint64 iT1_ps, qint64 iT2_ps);
    void onMoveToAction(QAction *pAction);

    void onUpdateLabelSaveRecallList();
    void LabelSaveRecallDialog(int iLabelDialogType);
    void onLabelBtnSaveClicked();
    void onLabelBtnOverwriteClicked();
    void onLabelBtnClearAllClicked();
    void onCloseLabelSaveRecallDialog();
    void onLableBtnImportFromCSVClicked();
    void onLableBtnImportFromCSVCheck();

private slots:
    void on_setFwDataWidth(quint64 i64FwDataL, quint64 i64FwDataH);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void BuildForm();
    // Makes, connects and shows the window of note i at its record's place.
    LaUserComment *MakeCommentWindow(int index);
    void RemoveComment(int index);
    QWidget *CommentPage() const;
    std::unique_ptr<WaveformTextExporter> MakeExporter();
    // kind: 0 transitional, 1 sample, 2 state text.
    bool SaveText(int kind, const QString &fileName, int *progress, quint64 start, quint64 end, quint64 rate,
                  int flags, const std::atomic<bool> *stop);
    void BuildButtonsAndMenus(const DecoderCatalog *decoders);
    void LoadMouseCursors();
    void ConnectModel();
    ChannelLabel *MakeRowWidget(int index);
    void RefreshRowWidget(int index);
    void ReleaseDecoder(DecodeRowSource *decoder, bool deferred);
    LaDecodeHandler *MakeDecodeHandler(int index, bool queued);
    void BindDecoder(int index);
    void ConnectProgressTimer(LaDecodeHandler *handler);
    void StopAllDecoders();
    void RemoveAllLabels(bool fTemp);
    void AfterLabelsChanged(bool showLast);
    QRect RowRect(int index) const;
    void DrawCursorTag(QPainter *overlay, int x, int top, int colour, int height);
    void LoadPaintSettings();
    // A one-channel copy of label for a channel sub-row (channel stays the
    // copy's list); in the channel's own colour when the setting asks.
    CHINFO ChannelRowOf(const CHINFO &label, qint32 &channel, QPainter *overlay) const;
    void DrawDsoTrace(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w, int h,
                      const LA_DSO_CHANNEL &record);
    void DrawRows(QPainter *widget, QPainter *overlay, int index, int x0, int y, int w, int h, bool expand);
    // The shortest sample period of the enclosing page in ps; 0 without a
    // page (or rate).
    quint64 PageSamplePeriod(bool *hasPage) const;
    void PressInLabelColumn(QMouseEvent *e, const QPoint &p, bool &skipDeselect);
    void SelectPressedRow(int row, Qt::KeyboardModifiers modifiers);
    void HoverCursorShape(const QPoint &p);
    void EndDrags();
    void WheelStepAt(const QPoint &p, int delta);
    // Shows a search's outcome: hint, signals and view centring.
    void FinishSearch(int outcome, int placed, bool ran, int cursor);
    void SaveLabelsUnder(const QString &name);
    void ReportSlotError(const QString &text);
    // Runs the report dialog (type 3) with the import report texts.
    void ShowImportReport();
    void ChangeLabelHeight(int label, int height);
    // The question before all labels go; true for Yes.
    bool AskDeleteAllLabels();
    int RowBottomInArea(int index) const;

    WaveformAreaModel m_model;

    // Environment settings the drawing reads, taken once per paint.
    struct PaintSettings
    {
        bool logicValues = false;    // channel segments show "1"/"0" instead of pulse widths
        bool channelColours = false; // expanded rows draw each channel in its own colour
        bool valueTooltip = true;    // the hover shows the value under the pointer
    } m_paint;

    // Form and children.
    QWidget *m_labelArea = nullptr;
    QScrollBar *m_hBar = nullptr;
    QScrollBar *m_vBar = nullptr;
    QPushButton *m_zoomIn = nullptr;
    QPushButton *m_zoomOut = nullptr;
    QPushButton *m_addLabel = nullptr;
    QPushButton *m_delLabel = nullptr;
    QPushButton *m_stopDecode = nullptr;
    QPushButton *m_decode = nullptr;
    QPushButton *m_commentButton = nullptr;
    QMenu *m_addMenu = nullptr;
    QMenu *m_decoderMenu = nullptr;
    QMenu *m_saveRecallMenu = nullptr;
    QMenu *m_commentMenu = nullptr;
    std::vector<QPointer<LaUserComment>> m_commentWindows;
    int m_commentKind = 0;
    QMenu *m_timeDivMenu = nullptr;
    QMenu *m_contextMenu = nullptr;
    QLineEdit *m_slotNameEdit = nullptr;
    QString m_lastSlotName;
    MouseState m_mouse;
    QElapsedTimer m_panClock;
    // CSV import state: the rows, the row being checked, the outcome of the
    // last check, whether a report was dismissed, the report texts.
    QStringList m_csvRows;
    int m_csvRowIndex = 0;
    bool m_csvCheckOk = true;
    bool m_csvDismissed = false;
    QString m_reportTitle;
    QString m_reportText;
    QSize m_lastParentSize;
    QFont m_areaFont;
    QFont m_rulerFont;
    QFont m_cursorFont;
    QFont m_channelFont;
    std::array<std::unique_ptr<QCursor>, 36> m_cursors;
    std::array<QImage, 16> m_cursorTags; // one tag picture per palette colour

    std::vector<ChannelLabel *> m_rowWidgets;
    std::vector<QWidget *> m_deferredDeletions;
    std::vector<DecodeRowSource *> m_deferredDecoders;
    QString m_fileError;
    bool m_rowsDeferred = false;

    QTimer m_newtonTimer;
    QTimer m_vScrollTimer;
    QElapsedTimer m_elapsed;
    int m_labelScrollOffset = 0;
    WaveformAreaHost *m_host = nullptr;
    int m_outstandingRuns = 0;
    LaDecodeHandler *m_progressHandler = nullptr;
    bool m_zoomDragging = false;
    QPoint m_zoomLastPoint;
};
