/*
 * Shows and edits the thresholds held in a LaThresholdEdit, which does the calculating. User input
 * goes into the edit first, and ShowState then copies the edit's state back into the controls, so
 * the widgets hold no state of their own that matters. A flag keeps that copying from being taken
 * for user input. The caller's arrays are reached through stored pointers and must outlive the
 * dialog. OK writes them through the edit, while Cancel just closes the dialog.
 */
#include "device/ui/LaThresWidget.h"

#include "app/kit/DialogButtons.h"
#include "device/ui/LaThresholdManual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kColumnLetters[LaThresholdEdit::kMaxGroups] = {"A", "B", "C", "D"};

// The bar has the same range as the slider beside it, so equal values stand at matching heights.
QProgressBar *MakeBar(QWidget *parent, const QString &name)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setOrientation(Qt::Vertical);
    bar->setRange(LaThresholdEdit::kSliderMin, LaThresholdEdit::kSliderMax);
    bar->setTextVisible(true);
    bar->setMinimumHeight(160);
    return bar;
}

QSlider *MakeSlider(QWidget *parent, const QString &name)
{
    auto *slider = new QSlider(Qt::Vertical, parent);
    slider->setObjectName(name);
    slider->setRange(LaThresholdEdit::kSliderMin, LaThresholdEdit::kSliderMax);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    slider->setMinimumHeight(160);
    return slider;
}

// The format string carries the finished text for the value, in place of the default percentage.
// ShowState reads it back for the label under the bar.
void ShowBar(QProgressBar *bar, int value)
{
    bar->setValue(value);
    bar->setFormat(LaThresholdEdit::BarText(value));
}

} // namespace

LaThresWidget::LaThresWidget(int groups, int ignoredCount, const QStringList &names, qint32 *thresholds,
                             qint32 *second, bool schmitt, QWidget *parent)
    : QDialog(parent), m_edit(groups, names, thresholds, second, schmitt), m_thresholds(thresholds),
      m_second(second), m_schmittOut(schmitt)
{
    Q_UNUSED(ignoredCount)
    setObjectName(QStringLiteral("LaThresWidget"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Threshold Settings"));
    // Creates the check box and the columns, so it has to come before setChecked and ShowState,
    // which use them.
    BuildForm();
    // Does not run on_ckSchmitt_clicked: that slot listens to clicked, which setChecked does not
    // emit. The edit already got the same choice in its constructor.
    m_schmitt->setChecked(schmitt);
    ShowState();
}

LaThresWidget::~LaThresWidget() = default;

// Builds all four columns whatever the group count and hides the surplus ones. The column pointers
// are therefore valid for every index, and the four manual buttons can be connected without a
// check.
void LaThresWidget::BuildForm()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("lbPicture"));
    m_picture->setMinimumSize(120, 60);
    top->addWidget(m_picture);
    auto *choices = new QVBoxLayout;
    m_schmitt = new QCheckBox(tr("Schmitt circuit"), this);
    m_schmitt->setObjectName(QStringLiteral("ckSchmitt"));
    m_quickSetup = new QComboBox(this);
    m_quickSetup->setObjectName(QStringLiteral("cbQuickSetup"));
    // Entry 0 is a caption, not a preset, so the presets start at index 1.
    m_quickSetup->addItem(tr("Quick Setup"));
    for (const LaThresholdEdit::Preset &preset : LaThresholdEdit::Presets())
        m_quickSetup->addItem(QLatin1String(preset.text));
    m_quickSetup->setCurrentIndex(0);
    choices->addWidget(m_schmitt);
    choices->addWidget(m_quickSetup);
    top->addLayout(choices);
    top->addStretch();
    layout->addLayout(top);

    auto *grid = new QGridLayout;
    for (int i = 0; i < LaThresholdEdit::kMaxGroups; ++i) {
        Column &c = m_columns[size_t(i)];
        const QString n = QString::number(i + 1);
        const QString letter = QLatin1String(kColumnLetters[i]);
        c.name = new QLabel(m_edit.Name(i), this);
        c.name->setObjectName(QStringLiteral("lbName") + n);
        c.name->setAlignment(Qt::AlignCenter);
        c.slider = MakeSlider(this, QStringLiteral("slThreshold") + n);
        c.bar = MakeBar(this, QStringLiteral("pbThreshold") + n);
        c.secondSlider = MakeSlider(this, QStringLiteral("slThresSch_") + letter);
        c.secondBar = MakeBar(this, QStringLiteral("pbThresSch_") + letter);
        c.value = new QLabel(this);
        c.value->setObjectName(QStringLiteral("lbThresValue") + n);
        c.value->setAlignment(Qt::AlignCenter);
        c.secondValue = new QLabel(this);
        c.secondValue->setObjectName(QStringLiteral("lbThresSchValue_") + letter);
        c.secondValue->setAlignment(Qt::AlignCenter);
        c.manual = new QToolButton(this);
        c.manual->setObjectName(QStringLiteral("tbThresBtn") + letter);
        c.manual->setIcon(QIcon(QStringLiteral(":/icon/res/KDN/ThresManualIcon.png")));
        c.manual->setToolTip(tr("Enter the threshold"));
        // Each group takes four grid columns: bar, slider, second bar, second slider. Group 2
        // starts at column 8, so its second slider is in column 11.
        const int col = i * 4;
        grid->addWidget(c.name, 0, col, 1, 4);
        grid->addWidget(c.bar, 1, col);
        grid->addWidget(c.slider, 1, col + 1);
        grid->addWidget(c.secondBar, 1, col + 2);
        grid->addWidget(c.secondSlider, 1, col + 3);
        grid->addWidget(c.value, 2, col, 1, 2);
        grid->addWidget(c.secondValue, 2, col + 2, 1, 2);
        grid->addWidget(c.manual, 3, col, 1, 4, Qt::AlignCenter);
        if (i < m_edit.Groups()) {
            // The values go in before the signals are connected. Otherwise a change here would
            // reach ShowState while the columns of later groups still hold null pointers.
            c.slider->setValue(m_edit.Slider(i));
            c.secondSlider->setValue(m_edit.SecondSlider(i));
            connect(c.slider, &QSlider::valueChanged, this, &LaThresWidget::on_ThresholdChanged);
            connect(c.secondSlider, &QSlider::valueChanged, this, &LaThresWidget::on_ThresholdChanged);
        } else {
            // An explicit hide also keeps a widget hidden when the dialog itself is shown. The
            // casts give the list a single element type.
            for (QWidget *w : {static_cast<QWidget *>(c.name), static_cast<QWidget *>(c.slider),
                               static_cast<QWidget *>(c.bar), static_cast<QWidget *>(c.manual),
                               static_cast<QWidget *>(c.secondSlider), static_cast<QWidget *>(c.secondBar),
                               static_cast<QWidget *>(c.value), static_cast<QWidget *>(c.secondValue)})
                w->hide();
        }
    }
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const DialogButtons closing = DialogButtons::AddTo(this, buttons, "pbOK", "pbCancel");
    layout->addLayout(buttons);

    // The slots are connected by hand even though they have on_<name>_<signal> names. Adding
    // connectSlotsByName to this class would connect the named controls a second time and run
    // their slots twice per signal.
    connect(closing.ok, &QPushButton::clicked, this, &LaThresWidget::on_pbOK_clicked);
    connect(closing.cancel, &QPushButton::clicked, this, &LaThresWidget::on_pbCancel_clicked);
    connect(m_quickSetup, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LaThresWidget::on_cbQuickSetup_currentIndexChanged);
    connect(m_schmitt, &QCheckBox::clicked, this, &LaThresWidget::on_ckSchmitt_clicked);
    connect(m_columns[0].manual, &QToolButton::clicked, this, &LaThresWidget::on_tbThresBtnA_clicked);
    connect(m_columns[1].manual, &QToolButton::clicked, this, &LaThresWidget::on_tbThresBtnB_clicked);
    connect(m_columns[2].manual, &QToolButton::clicked, this, &LaThresWidget::on_tbThresBtnC_clicked);
    connect(m_columns[3].manual, &QToolButton::clicked, this, &LaThresWidget::on_tbThresBtnD_clicked);
}

// Puts the edit's state into the controls; their change signals come back
// to on_ThresholdChanged, which ignores them meanwhile.
void LaThresWidget::ShowState()
{
    // Setting a slider emits valueChanged at once, in the middle of this loop. Without the flag
    // the slot would write to the edit and start ShowState again before the remaining controls are
    // up to date.
    m_showing = true;
    for (int i = 0; i < m_edit.Groups(); ++i) {
        Column &c = m_columns[size_t(i)];
        c.slider->setValue(m_edit.Slider(i));
        ShowBar(c.bar, m_edit.Slider(i));
        c.value->setText(c.bar->format());
        c.secondSlider->setValue(m_edit.SecondSlider(i));
        ShowBar(c.secondBar, m_edit.SecondSlider(i));
        c.secondValue->setText(c.secondBar->format());
        // The second threshold's controls follow the edit, so they can appear or vanish after any
        // change that ends in ShowState, such as a click on the Schmitt box.
        for (QWidget *w : {static_cast<QWidget *>(c.secondSlider), static_cast<QWidget *>(c.secondBar),
                           static_cast<QWidget *>(c.secondValue)})
            w->setVisible(m_edit.SecondShown(i));
    }
    m_picture->setPixmap(QPixmap(m_edit.PicturePath()));
    m_showing = false;
}

void LaThresWidget::SetSchmittButtonEnabled(bool on)
{
    m_schmitt->setEnabled(on);
}

// Copies one entry per group, so out needs room for Groups() values. A null out or a null
// threshold array makes it do nothing. Before OK it yields the values the caller passed in, not
// the slider positions.
void LaThresWidget::GetPodThresholds(qint32 out[]) const
{
    for (int i = 0; out && m_thresholds && i < m_edit.Groups(); ++i)
        out[i] = m_thresholds[i];
}

// One slot serves the sliders of all shown groups and finds the moved one by comparing sender()
// with each column. It therefore relies on being called through a signal: a direct call would
// match no slider and just refresh the form.
void LaThresWidget::on_ThresholdChanged(int)
{
    if (m_showing)
        return;
    for (int i = 0; i < m_edit.Groups(); ++i) {
        const Column &c = m_columns[size_t(i)];
        if (sender() == c.slider)
            m_edit.SetSlider(i, c.slider->value());
        else if (sender() == c.secondSlider)
            m_edit.SetSecondSlider(i, c.secondSlider->value());
    }
    // The form is redrawn from the edit, not from the slider, so it shows the value the edit holds
    // after the change.
    ShowState();
}

void LaThresWidget::on_ckSchmitt_clicked()
{
    m_edit.SetSchmitt(m_schmitt->isChecked());
    ShowState();
}

void LaThresWidget::on_cbQuickSetup_currentIndexChanged(int index)
{
    // Skips the caption entry, and also the signal caused by the reset to index 0 at the end of
    // this method.
    if (index <= 0)
        return;
    m_edit.ApplyPreset(index);
    ShowState();
    // Going back to the caption lets the user pick the same preset twice in a row, since the combo
    // box signals only a changed index. Choosing entry 2 thus runs the slot with 2, applies the
    // preset, and then runs it again with 0, which returns at once.
    m_quickSetup->setCurrentIndex(0);
}

// Opens the typed entry for one group, starting from its present voltages. Nothing reaches the
// edit unless the user accepts, and even then the caller's arrays wait for OK in this dialog.
void LaThresWidget::ManualEntry(int group)
{
    if (group >= m_edit.Groups())
        return;
    LaThresholdManualParams params;
    params.firstLabel = m_edit.Name(group);
    params.secondLabel = m_edit.Name(group);
    params.firstValue = m_edit.SliderVolts(group);
    params.secondValue = m_edit.SecondVolts(group);
    // Without a second threshold the entry dialog hides its second row, but secondValue is still
    // passed in.
    params.twoValues = m_edit.SecondShown(group);
    params.minimum = -5.0;
    params.maximum = 5.0;
    params.step = 0.05;
    LaThresholdManual manual(params, this);
    if (manual.exec() != QDialog::Accepted)
        return;
    double first = 0;
    double second = 0;
    // The second value comes back even when its row was hidden. It is then the voltage passed in
    // above, as the spin box holds it.
    manual.GetValues(&first, &second);
    m_edit.ApplyManual(group, first, second);
    ShowState();
}

void LaThresWidget::on_tbThresBtnA_clicked()
{
    ManualEntry(0);
}

void LaThresWidget::on_tbThresBtnB_clicked()
{
    ManualEntry(1);
}

void LaThresWidget::on_tbThresBtnC_clicked()
{
    ManualEntry(2);
}

void LaThresWidget::on_tbThresBtnD_clicked()
{
    ManualEntry(3);
}

void LaThresWidget::on_pbOK_clicked()
{
    // From here on the caller's arrays hold the new thresholds. Keep this in the OK path: Run
    // promises unchanged arrays after Cancel.
    m_edit.WriteBack(m_thresholds, m_second);
    // Until this point Schmitt() still returns the value given to the constructor, even if the box
    // has been clicked.
    m_schmittOut = m_edit.Schmitt();
    accept();
}

void LaThresWidget::on_pbCancel_clicked()
{
    reject();
}

// The dialog gets the request's array pointers, so OK has already filled the arrays when exec
// returns. Just the Schmitt choice has to be copied into the request, and that happens after
// acceptance.
bool LaThresWidget::Run(LaThresholdRequest &request)
{
    LaThresWidget dialog(request.groups, request.channelsPerGroup, request.groupNames, request.thresholds,
                         request.secondThresholds, request.schmitt, request.parent);
    dialog.SetSchmittButtonEnabled(request.schmittButtonEnabled);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.schmitt = dialog.Schmitt();
    return true;
}
