/*
 * Builds the waveform widget, ties it to m_model and carries it through captures, loads and wheel
 * input. The model holds the labels, time axis, cursors, notes and samples; changes of the labels
 * leave as signals of this widget. A capture runs from onStartCapture, which marks the gate busy
 * and disables the widget, to onStopCapture, which lets the model finish, enables the widget and
 * attaches the decoders. A load ends in RebuildAfterLoad, which belongs on the GUI thread because
 * it renews row widgets and note windows.
 */
#include "waveform/ui/WaveformArea.h"

#include "waveform/ui/LaUserComment.h"

#include "app/kit/HintMsgWidget.h"
#include "app/kit/MessageHelpers.h"
#include "app/kit/MySeparateAction.h"
#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/DecoderCatalog.h"
#include "waveform/core/TimeDivTable.h"
#include "waveform/ui/ChannelLabel.h"
#include "waveform/ui/WaveformAreaMenuData.h"
#include "waveform/ui/WaveformResources.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGestureEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

namespace {

// The tint applies while the pointer is off the button; under the pointer the button has its
// normal look.
QString StyleSheetFor(bool paPage)
{
    return paPage ? QStringLiteral("QWidget:!hover{background-color:rgba(203, 230, 230, 100);}")
                  : QStringLiteral("QWidget:!hover{background-color:rgba(200, 229, 255, 100);}");
}

// Builds the text from the number alone, so that a menu entry can be renamed later from the number
// kept as its data: 8 gives "Add Label x 8".
QString AddLabelText(int multiple)
{
    return WaveformArea::tr("Add Label") + QStringLiteral(" x %1").arg(multiple);
}

} // namespace

WaveformArea::WaveformArea(bool isPAPage, int channelCount, int podCount, QWidget *parent,
                           const DecoderCatalog *decoders)
    : QWidget(parent), m_model(isPAPage, channelCount, podCount), m_rowWidgets(MaxLabels, nullptr)
{
    initWaveformResources();
    m_model.labels.SetCatalog(decoders);
    BuildForm();
    // The area handles all mouse input itself.
    m_labelArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!isPAPage)
        setFocusPolicy(Qt::WheelFocus);
    // A QRect made from two corner points includes both, so these columns are 100 x 150 and 75 x
    // 150 pixels.
    LabelColumnRect = QRect(QPoint(0, 0), QPoint(99, 149));
    ChannelColumnRect = QRect(QPoint(0, 0), QPoint(74, 149));

    BuildButtonsAndMenus(decoders);

    m_areaFont = QFont(QStringLiteral("Arial"), 9);
    m_rulerFont = QFont(QStringLiteral("Arial"), 7);
    m_cursorFont = QFont(QStringLiteral("Courier"), 8);
    m_channelFont = QFont(QStringLiteral("Courier New"), 9);
    LoadMouseCursors();
    ConnectModel();

    UpdateLayout(true);

    // The horizontal bar is followed through signals that come from the user's handling, so
    // setting its value in code does not scroll the view. The vertical bar is followed through
    // valueChanged, so a value set in code, as in RebuildAfterLoad, reaches onVScroll when it
    // differs.
    connect(m_hBar, &QScrollBar::sliderMoved, this, &WaveformArea::onHScrollBarDragged);
    connect(m_hBar, &QScrollBar::actionTriggered, this, &WaveformArea::onHScrollBarAction);
    connect(m_vBar, &QScrollBar::valueChanged, this, &WaveformArea::onVScroll);
    // The timers only get their interval and slot here; neither is started yet.
    m_newtonTimer.setInterval(50);
    m_vScrollTimer.setInterval(100);
    connect(&m_newtonTimer, &QTimer::timeout, this, &WaveformArea::onNewtonTimer);
    connect(&m_vScrollTimer, &QTimer::timeout, this, &WaveformArea::onVScrollTimer);
    m_vBar->setSingleStep(50);
    m_vBar->setPageStep(250);
    m_hBar->setEnabled(false);
    m_vBar->setEnabled(false);
    // The policy that holds for both page kinds; it replaces the NoFocus set in BuildForm.
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    m_timeDivMenu = new QMenu(this);
    connect(m_timeDivMenu, &QMenu::triggered, this, &WaveformArea::onTimeDivMenuClicked);
    grabGesture(Qt::PinchGesture);
}

// Deletes the decoders of all label slots, then the decoders and objects whose deletion was put
// off and not yet carried out by RebuildAfterLoad. The note windows are held through QPointer,
// which turns null when the page has destroyed a window first, so none is deleted twice.
WaveformArea::~WaveformArea()
{
    for (int i = 0; i < MaxLabels; ++i)
        delete m_model.labels.Decoder(i);
    for (DecodeRowSource *decoder : m_deferredDecoders)
        delete decoder;
    qDeleteAll(m_deferredDeletions);
    // The note windows live in the page and read this area.
    for (const QPointer<LaUserComment> &window : m_commentWindows)
        delete window.data();
}

void WaveformArea::BuildForm()
{
    setObjectName(QStringLiteral("WaveformArea"));
    setWindowTitle(QStringLiteral("Form"));
    resize(314, 260);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QFont formFont(QStringLiteral("Arial"), 10);
    m_labelArea = new QWidget(this);
    m_labelArea->setObjectName(QStringLiteral("wdLabelArea"));
    m_labelArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_labelArea->setMinimumSize(0, 0);
    m_labelArea->setMaximumSize(16777215, 16777215);
    m_labelArea->setFont(formFont);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_hBar->setObjectName(QStringLiteral("wdHScrollBar"));
    m_hBar->setFont(formFont);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_vBar->setObjectName(QStringLiteral("wdVScrollBar"));
    m_vBar->setFont(formFont);
}

void WaveformArea::BuildButtonsAndMenus(const DecoderCatalog *decoders)
{
    const QString style = StyleSheetFor(IsPAPage());
    auto makeButton = [this, &style](const QString &icon, const QString &tip) {
        auto *button = new QPushButton(this);
        button->setStyleSheet(style);
        button->setIcon(QIcon(icon));
        button->setToolTip(tip);
        button->setCursor(Qt::PointingHandCursor);
        button->resize(ButtonSize, ButtonSize);
        return button;
    };
    m_zoomIn = makeButton(QStringLiteral(":/icon/res/ZoomIn.png"), tr("Zoom In"));
    m_zoomOut = makeButton(QStringLiteral(":/icon/res/ZoomOut.png"), tr("Zoom Out"));
    connect(m_zoomIn, &QPushButton::clicked, this, &WaveformArea::onZoomBtnClicked);
    connect(m_zoomOut, &QPushButton::clicked, this, &WaveformArea::onZoomBtnClicked);

    // The two page kinds get different buttons, and only an LA page gets the add menu. Code that
    // serves both has to check the page kind or the pointer before it uses them, as RetranslateUi
    // and OnDeviceTypeChanged do.
    if (IsPAPage()) {
        m_stopDecode = makeButton(QStringLiteral(":/icon/res/BusStop.png"), tr("Stop Decoding"));
        m_decode = makeButton(QStringLiteral(":/icon/res/BusRefresh.png"), tr("Decode"));
    } else {
        m_addLabel = makeButton(QStringLiteral(":/icon/res/RVO_AddLabel.png"), QString());
        m_delLabel = makeButton(QStringLiteral(":/icon/res/RVO_DelLabel.png"), QString());
        m_addMenu = new QMenu(this);
        // The plug-in lists are the program's: building an LA-style area
        // refreshes them for every other user too.
        if (decoders)
            decoders->Rescan();
        const int channels = m_model.labels.DeviceChannelCount();
        // Offers the powers of two up to 64 that the device has channels for: 34 channels give 1,
        // 2, 4, 8, 16 and 32. The number is kept as the entry's data, from which its text is
        // rebuilt later.
        for (int n = 1; n <= 64 && n <= channels; n *= 2)
            m_addMenu->addAction(AddLabelText(n))->setData(n);
        m_addMenu->addAction(tr("Add Parallel Bus"))->setData(WaveformAreaMenuData::AddParallelBus);
        const QStringList names = decoders ? decoders->DisplayNames() : QStringList();
        if (!names.isEmpty()) {
            m_decoderMenu = m_addMenu->addMenu(tr("Add Protocol Decode"));
            // A titled separator before each new initial letter; the heading
            // starts just below "A", so the first letter always gets one.
            QChar heading(64);
            for (const QString &name : names) {
                // Upper case puts "i2c" and "I2S" under the same heading. Only a letter above the
                // last heading opens a new one, so the headings rely on names in ascending order;
                // an empty name gives a null character and gets none.
                const QChar letter = name.isEmpty() ? QChar() : name.at(0).toUpper();
                if (letter > heading) {
                    m_decoderMenu->addAction(new MySeparateAction(QString(letter), m_decoderMenu));
                    heading = letter;
                }
                m_decoderMenu->addAction(name)->setData(name);
            }
        }
        m_saveRecallMenu = m_addMenu->addMenu(tr("Label Save/Recall"));
        m_addMenu->addAction(tr("Import from CSV"))->setData(WaveformAreaMenuData::ImportCsv);
        m_addLabel->setMenu(m_addMenu);
        connect(m_addMenu, &QMenu::triggered, this, &WaveformArea::onAddMenuSelected);
        m_slotNameEdit = new QLineEdit(this);
        m_slotNameEdit->hide();
        // The slots are shared with other pages and instances: listed afresh
        // each time the menu opens.
        connect(m_saveRecallMenu, &QMenu::aboutToShow, this, &WaveformArea::onUpdateLabelSaveRecallList);
        connect(m_delLabel, &QPushButton::clicked, this, &WaveformArea::onDeleteBnClicked);
    }

    m_commentButton = makeButton(QStringLiteral(":/icon/res/AddCmt_Text.png"), tr("Comment"));
    m_commentButton->setIconSize(QSize(24, 24));
    // Clicks pass through to the area, so the button does not open its menu by itself.
    m_commentButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_commentMenu = new QMenu(this);
    m_commentButton->setMenu(m_commentMenu);
    onReloadUserCommentMenu();
}

void WaveformArea::LoadMouseCursors()
{
    auto load = [](const QString &path) -> std::unique_ptr<QCursor> {
        QPixmap picture(path);
        // A picture that does not load gives the standard arrow, so every slot filled below holds
        // a cursor.
        if (picture.isNull())
            return std::make_unique<QCursor>();
        return std::make_unique<QCursor>(picture);
    };
    // Slots 0 to 15 take the DHAND pictures and 16 to 31 the HAND ones, so i = 3 fills slots 3 and
    // 19. The three single cursors follow from 32.
    for (int i = 0; i < 16; ++i) {
        m_cursors[size_t(i)] = load(QStringLiteral("://Cursor//res//Cursor//DHAND%1.png").arg(i));
        m_cursors[size_t(i) + 16] = load(QStringLiteral("://Cursor//res//Cursor//HAND%1.png").arg(i));
    }
    m_cursors[32] = load(QStringLiteral("://Cursor//res//Cursor//curud.cur"));
    m_cursors[33] = load(QStringLiteral("://Cursor//res//Cursor//Cur_Insert.png"));
    m_cursors[34] = load(QStringLiteral("://Cursor//res//Cursor//Cur_Combine.png"));

    // The tag strip is combined as XOR colour, AND mask, XOR colour, which on
    // an opaque surface leaves the tag in its colour and the rest untouched.
    // The overlay is transparent (its alpha would be XORed away), so each
    // colour band becomes a picture of the tag alone.
    const QImage strip =
        QImage(QStringLiteral("://icon//res//CsrTag.png")).convertToFormat(QImage::Format_RGB32);
    for (int colour = 0; colour < 16; ++colour) {
        QImage tag(11, 18, QImage::Format_ARGB32);
        tag.fill(Qt::transparent);
        // The strip holds 16 colour bands of 18 rows and then the mask from row 288, which makes
        // 306 rows. For colour 2 and y = 5 the colour comes from row 41 and the mask from row 293.
        // A missing or shorter strip leaves the tags fully transparent.
        if (strip.height() >= 306) {
            for (int y = 0; y < 18; ++y) {
                for (int x = 0; x < 11; ++x) {
                    // A dark mask pixel belongs to the tag and is copied with full alpha; the
                    // others stay transparent.
                    if (qRed(strip.pixel(x, 288 + y)) < 128)
                        tag.setPixel(x, y, strip.pixel(x, colour * 18 + y) | 0xFF000000u);
                }
            }
        }
        m_cursorTags[size_t(colour)] = tag;
    }
}

// The cursor stays owned by m_cursors, so the caller must not delete it. An index out of range
// gives null.
const QCursor *WaveformArea::MouseCursor(int index) const
{
    if (index < 0 || index >= int(m_cursors.size()))
        return nullptr;
    return m_cursors[size_t(index)].get();
}

// Passes the signals of the labels on as signals of the area. The label and report updates sent
// from here carry null pointers, so their receivers must be ready for them. A request for decoders
// goes straight to AttachDecoders.
void WaveformArea::ConnectModel()
{
    WaveformLabels &labels = m_model.labels;
    connect(&labels, &WaveformLabels::channelMaskChanged, this, &WaveformArea::sig_ChannelMaskUpdate_128);
    connect(&labels, &WaveformLabels::labelsChanged, this,
            [this] { emit sig_LabelUpdate(nullptr, 0, nullptr); });
    connect(&labels, &WaveformLabels::dataChanged, this, &WaveformArea::sig_DataChange);
    connect(&labels, &WaveformLabels::decodeLabelUpdate, this, &WaveformArea::sig_DecodeLabelUpdate);
    connect(&labels, &WaveformLabels::attachDecoderRequested, this, &WaveformArea::AttachDecoders);
    connect(&labels, &WaveformLabels::decodeReportRemoved, this,
            [this](const QString &title) { emit sig_UpdateDecodeReport(title, nullptr, nullptr); });
}

// ---------------------------------------------------------------- capture

void WaveformArea::onStartCapture()
{
    // Asked before the gate turns busy. Only Yes removes the notes; No or closing the box keeps
    // them, and the capture starts in either case.
    if (!m_model.comments.isEmpty()) {
        QMessageBox box(QMessageBox::Question, tr("User Notes"), tr("Remove all the User Notes?"),
                        QMessageBox::NoButton, this);
        QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
        box.addButton(tr("No"), QMessageBox::NoRole);
        box.exec();
        if (box.clickedButton() == yes)
            onDelAllUserComment(); // the windows go with the records
    }
    m_model.gate.SetBusy(true);
    m_model.labels.SetWaveformPodBMapping(m_model.labels.PodBMapping());
    // The widget takes no mouse or key input until onStopCapture enables it again.
    setEnabled(false);
    update();
}

void WaveformArea::onStopCapture()
{
    // The model centres the view on a valid trigger, without marking it.
    m_newtonTimer.stop();
    // The model finishes first, so that whoever answers the signal below reads the new range.
    m_model.FinishCapture();
    emit sig_DisplayRangeChange();
    HighestTimeDivIndex();
    setEnabled(true);
    AttachDecoders(-1);
    update();
    // Disabling the widget gave up its keyboard focus. It is taken back here, after setEnabled,
    // since a disabled widget cannot have it.
    setFocus();
}

void WaveformArea::onClearWaveform()
{
    // Decoders stop before the samples go, so that none works on data being cleared.
    // onClearWaveformEx keeps the same order and differs only in the flag it passes.
    StopAllDecoders();
    m_model.ClearWaveform(false);
    update();
}

void WaveformArea::onClearWaveformEx()
{
    StopAllDecoders();
    m_model.ClearWaveform(true);
    update();
}

// Pairs with ClearDecodeStopRequest, which takes the busy mark off the gate again. Wheel input is
// ignored for as long as the gate is busy.
void WaveformArea::StopDecodeAndWait()
{
    m_model.gate.SetBusyAndWait(100);
}

void WaveformArea::ClearDecodeStopRequest()
{
    m_model.gate.SetBusy(false);
}

void WaveformArea::SetFileBackedStore(bool on)
{
    // The setting is kept in the model and in the store, and both must change together.
    m_model.fileBackedStore = on;
    m_model.store.SetFileBackedStore(on);
}

void WaveformArea::SetDsoChannels(const LA_DSO_CHANNEL *channels, int count)
{
    m_model.SetDsoChannels(channels, count);
    update();
}

void WaveformArea::onUpdateCaptureTime(quint64 i64CaptureTime)
{
    m_model.axis.captureTime = i64CaptureTime;
    update();
}

void WaveformArea::onUpdatePodConnectMask(quint64 i64ChMaskL, quint64 i64ChMaskH)
{
    // The L word goes to index 0 and the H word to index 1; on_setFwDataWidth uses the same order.
    m_model.podConnectMask = {{i64ChMaskL, i64ChMaskH}};
}

void WaveformArea::on_setFwDataWidth(quint64 i64FwDataL, quint64 i64FwDataH)
{
    m_model.dataWidthMask = {{i64FwDataL, i64FwDataH}};
}

void WaveformArea::on_ResetDsoPhase()
{
    m_model.dsoDelay = 0;
    m_model.axis.rangeChanged = true;
    update();
}

// The label argument is not used; the answer depends on the index alone.
bool WaveformArea::IsLabelDrawable(const CHINFO &, int index) const
{
    return m_model.IsLabelDrawable(index);
}

void WaveformArea::onUpdateChGlitchFilter(quint8 *pi8FilterOnOff, int iSize, int iValue)
{
    // Cleared first, so that iValue 0 or a null pointer switches every filter off and a short
    // array leaves the remaining bytes at 0. The size is held between 0 and 16: 20 copies 16
    // bytes, -1 copies none.
    m_model.glitchFilterMask.fill(0);
    if (iValue != 0 && pi8FilterOnOff)
        std::memcpy(m_model.glitchFilterMask.data(), pi8FilterOnOff, size_t(qBound(0, iSize, 16)));
    ApplyGlitchFilterMarks();
}

void WaveformArea::ApplyGlitchFilterMarks()
{
    // Without any filter every row's mark is cleared. A label without a row widget is passed over,
    // as the widget list starts out with nulls.
    const bool any = m_model.AnyGlitchFilter();
    for (int i = 0; i < m_model.labels.Count(); ++i) {
        if (ChannelLabel *row = m_rowWidgets[size_t(i)]) {
            row->glitch = any && m_model.HasGlitchMark(i);
            row->update();
        }
    }
}

void WaveformArea::OnDeviceTypeChanged(int channelCount, int podCount)
{
    // The model takes the new geometry on any thread, but the menu is touched only on the widget's
    // own thread. A PA page has no add menu and stops here too.
    m_model.labels.SetDeviceGeometry(channelCount, podCount);
    if (QThread::currentThread() != thread() || !m_addMenu)
        return;
    for (QAction *action : m_addMenu->actions()) {
        // Submenu entries carry no data, so the conversion fails and they are passed over.
        bool isInt = false;
        const int data = action->data().toInt(&isInt);
        if (!isInt)
            continue;
        if (data >= 1 && data <= 64)
            action->setText(AddLabelText(data));
        else if (data == WaveformAreaMenuData::AddParallelBus)
            action->setText(tr("Add Parallel Bus"));
    }
}

void WaveformArea::ShowHintMessage(const QString &text)
{
    // Hints belong to the window of a page (the main window); an area on
    // its own shows none.
    QWidget *mainWindow = m_host ? window() : nullptr;
    if (!mainWindow)
        return;
    auto *hint = new HintMsgWidget(mainWindow);
    hint->SetTexts(text, QString(), QString(), QString());
    hint->MoveCenterTo(mainWindow->mapToGlobal(mainWindow->rect().center()));
    SetColorStyleSheet(hint, Qt::black, Qt::lightGray);
    hint->show();
}

void WaveformArea::RebuildAfterLoad()
{
    // A load may run off the GUI thread, where widgets must not be deleted, so what it dropped was
    // collected and is released here.
    qDeleteAll(m_deferredDeletions);
    m_deferredDeletions.clear();
    // Decoders dropped by a load off the GUI thread are released here.
    for (DecodeRowSource *decoder : m_deferredDecoders)
        delete decoder;
    m_deferredDecoders.clear();
    m_rowsDeferred = false;
    SyncRowWidgets();
    // Follows SyncRowWidgets, because the marks are set on the row widgets themselves.
    ApplyGlitchFilterMarks();
    m_vBar->setValue(m_labelScrollOffset);
    onDataUpdate();
    UpdateLayout(true);
    UpdateChannelMask();
    // The loaded notes get their windows here, on the GUI thread.
    for (const QPointer<LaUserComment> &window : m_commentWindows)
        delete window.data();
    m_commentWindows.clear();
    // Each window is made for the index of its record, so the list of old windows has to be empty
    // by now.
    for (int i = 0; i < m_model.comments.size(); ++i)
        MakeCommentWindow(i);
    onReloadUserCommentMenu();
    // Posted and not called, so the decoders are attached from event() once control is back in the
    // event loop and this rebuild is complete. The two signals below therefore go out before that.
    // The event queue owns and deletes the event.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(EventAttachDecoders)));
    emit sig_CursorUpdate(&m_model.cursors.info);
    emit sig_UpdateDsoStackInfo(m_model.dsoDelay);
}

bool WaveformArea::event(QEvent *e)
{
    // The second half of RebuildAfterLoad, reached through the event it posts.
    if (e->type() == QEvent::Type(EventAttachDecoders)) {
        AttachDecoders(-1);
        update();
        return true;
    }
    if (e->type() == QEvent::Gesture)
        return HandleGesture(static_cast<QGestureEvent *>(e));
    return QWidget::event(e);
}

void WaveformArea::RetranslateUi()
{
    setWindowTitle(QStringLiteral("Form"));
    if (IsPAPage()) {
        m_stopDecode->setToolTip(tr("Stop Decoding"));
        m_decode->setToolTip(tr("Decode"));
    } else {
        for (QAction *action : m_addMenu->actions()) {
            bool isInt = false;
            const int data = action->data().toInt(&isInt);
            // Entries with a submenu are retitled after the loop. Of the rest, the CSV import is
            // told by its code, and other values with a bit in 0xF000 are commands. Smaller values
            // are label multiples: 8 & 0xF000 is 0, so 8 becomes "Add Label x 8".
            if (!isInt || action->menu())
                continue;
            if (data == WaveformAreaMenuData::ImportCsv)
                action->setText(tr("Import from CSV"));
            else if (data & 0xF000)
                action->setText(data == WaveformAreaMenuData::AddParallelBus ? tr("Add Parallel Bus") : action->text());
            else
                action->setText(AddLabelText(data));
        }
        // This menu exists only when the catalog had decoder names to offer.
        if (m_decoderMenu)
            m_decoderMenu->setTitle(tr("Add Protocol Decode"));
        if (m_saveRecallMenu)
            m_saveRecallMenu->setTitle(tr("Label Save/Recall"));
    }
    m_commentButton->setToolTip(tr("Comment"));
    m_zoomIn->setToolTip(tr("Zoom In"));
    m_zoomOut->setToolTip(tr("Zoom Out"));
}

// ---------------------------------------------------------------- events

void WaveformArea::wheelEvent(QWheelEvent *e)
{
    if (m_model.gate.IsBusy())
        return;
    // Any turn of the wheel ends the measurement box, a running fling and the marker, even when it
    // only scrolls the labels.
    measurement.boxShown = false;
    m_newtonTimer.stop();
    m_model.axis.StopFling();
    m_model.axis.markerShown = false;
    const int delta = e->angleDelta().y();
    // One notch of a common wheel is 120 units, so 240 gives 2 steps. Finer wheels send less at a
    // time; 40 would divide to 0 and is raised to 1, and -40 becomes -1.
    int steps = delta / 120;
    if (steps == 0)
        steps = delta < 0 ? -1 : 1;
    const QPoint p = e->position().toPoint();
    // The order decides who gets the wheel: a DSO trace under the pointer is scaled first, then
    // the label column scrolls, and anywhere else the time axis zooms around the pointer's x.
    const int dso = HitTestDsoTrace(p);
    if (dso >= 0) {
        StepDsoScale(dso, steps);
        return;
    }
    if (LabelColumnRect.contains(p)) {
        ScrollLabelsBy(steps);
        return;
    }
    ZoomAt(p.x(), steps);
}
