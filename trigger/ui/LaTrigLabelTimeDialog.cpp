/*
 * Builds the widgets common to the label-and-time dialogs, moves the label and value between
 * widgets and members, and paints the timing picture. A derived constructor adds its rows to the
 * grid, calls FinishForm and then clears m_updating. From then on a widget change reaches the
 * derived ReadWidgets, which calls ReadLabelAndValue and redraws; ShowLabelAndValue goes the other
 * way. On OK the derived dialog takes the channel masks from ReadForOk and stores the pass count
 * through StorePassCountForOk.
 */
#include "trigger/ui/LaTrigLabelTimeDialog.h"

#include "app/core/FormatHelpers.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/TrigRecord.h"
#include "waveform/core/LaLabelContext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr qint64 kPictureMax = 100000000000ll; // 100 s

} // namespace

LaTrigLabelTimeDialog::LaTrigLabelTimeDialog(TrigRecord *record, QWidget *parent)
    : VirtualMultiTrig_UI(record, parent)
{
    // Still true when this constructor returns; the derived constructor clears it once its own
    // widgets exist and are filled.
    m_updating = true;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    m_grid = new QGridLayout;
    auto *labelCaption = new QLabel(tr("Channel Label"), this);
    labelCaption->setObjectName(QStringLiteral("lbLabel"));
    m_grid->addWidget(labelCaption, 0, 0);
    cbChLabelSel = new QComboBox(this);
    cbChLabelSel->setObjectName(QStringLiteral("cbChLabelSel"));
    m_grid->addWidget(cbChLabelSel, 0, 1);
    auto *valueCaption = new QLabel(tr("Match"), this);
    valueCaption->setObjectName(QStringLiteral("lbChValue"));
    m_grid->addWidget(valueCaption, 1, 0);
    cbChValue = new QComboBox(this);
    cbChValue->setObjectName(QStringLiteral("cbChValue"));
    cbChValue->addItems({QStringLiteral("0"), QStringLiteral("1")});
    edChValue = new QLineEdit(this);
    edChValue->setObjectName(QStringLiteral("edChValue"));
    // Both value widgets share one grid cell, so one of them has to be hidden whenever the other
    // is shown.
    m_grid->addWidget(cbChValue, 1, 1);
    m_grid->addWidget(edChValue, 1, 1);
    lbTrigPreview = new QLabel(this);
    lbTrigPreview->setObjectName(QStringLiteral("lbTrigPreview"));
    lbTrigPreview->setMinimumHeight(75);
    // The picture is drawn at the label's size; were its size the label's
    // hint, the dialog could never shrink back to fewer rows.
    lbTrigPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    spPassCount = new QSpinBox(this);
    spPassCount->setObjectName(QStringLiteral("spPassCount"));
    spPassCount->setRange(0, 0xFFFFFF);
    const DialogButtons buttons = MakeDialogButtons(font());
    bnDefault = buttons.defaults;
    bnOK = buttons.ok;
    bnCancel = buttons.cancel;
}

// Call once, at the end of building the rows: it installs the dialog's layout and makes the
// connections, and a second call would double both. OK and Default stay unconnected here because
// their handlers belong to the derived dialogs.
void LaTrigLabelTimeDialog::FinishForm()
{
    auto *passRow = new QHBoxLayout;
    passRow->addStretch();
    auto *passCaption = new QLabel(tr("Pass Count"), this);
    passCaption->setObjectName(QStringLiteral("lbPassCount"));
    passRow->addWidget(passCaption);
    passRow->addWidget(spPassCount);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_grid);
    layout->addWidget(lbTrigPreview);
    layout->addLayout(passRow);
    AddButtonRows(layout, {bnDefault, bnOK, bnCancel});

    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Through lambdas: ReadWidgets is the dialog's own.
    connect(cbChLabelSel, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { ReadWidgets(); });
    connect(cbChValue, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { ReadWidgets(); });
    connect(edChValue, &QLineEdit::textChanged, this, &LaTrigLabelTimeDialog::on_edChValue_textChanged);
}

void LaTrigLabelTimeDialog::SetTrigSetting(const LaTrigSetting &setting)
{
    m_setting = setting;
}

LaTrigSetting *LaTrigLabelTimeDialog::GetTrigSetting(LaTrigSetting *out)
{
    *out = m_setting;
    return out;
}

// Appends to the combo without clearing it, so it expects one call per dialog. A null context adds
// nothing.
void LaTrigLabelTimeDialog::SetLabelContext(LaLabelContext *labels)
{
    VirtualMultiTrig_UI::SetLabelContext(labels);
    const bool was = m_updating;
    // The first item added to an empty combo becomes current and emits currentIndexChanged;
    // without the flag ReadWidgets would then overwrite m_name and the rest of the state.
    m_updating = true;
    for (int i = 0; labels && i < labels->LabelCount(); ++i)
        cbChLabelSel->addItem(labels->LabelName(i));
    m_updating = was;
}

bool LaTrigLabelTimeDialog::HasStoredLabel() const
{
    return cbChLabelSel->findText(m_name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

// Callers raise m_updating first, because the setters below emit change signals. A name that is
// not in the list leaves the combo's selection as it is.
void LaTrigLabelTimeDialog::ShowLabelAndValue()
{
    const int at = cbChLabelSel->findText(m_name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        cbChLabelSel->setCurrentIndex(at);
    // Must precede the setText calls: their textChanged handler judges the over-range colour by
    // m_width, even while m_updating is set.
    m_width = m_labels ? LabelWidthOf(m_labels, m_name) : 1;
    cbChValue->setCurrentIndex(m_value ? 1 : 0);
    if (m_width < 2) {
        cbChValue->show();
        edChValue->hide();
        edChValue->setText(m_value ? QStringLiteral("1h") : QStringLiteral("0h"));
    } else {
        cbChValue->hide();
        edChValue->show();
        edChValue->setText(ValueText());
    }
}

// The width is refreshed before the value, because it decides which widget holds the value. After
// a change from a one-channel label to a bus, the value comes from whatever text the hexadecimal
// field holds at that moment.
void LaTrigLabelTimeDialog::ReadLabelAndValue()
{
    m_name = cbChLabelSel->currentText();
    m_width = m_labels ? LabelWidthOf(m_labels, m_name) : 1;
    m_value = m_width == 1 ? cbChValue->currentIndex() : ReadHexValueText(edChValue->text());
    cbChValue->setVisible(m_width == 1);
    edChValue->setVisible(m_width != 1);
}

// Relies on m_width being current from the last show or read. With no label context or no
// selection the channel list is empty, and the masks are built from that.
LaLevelMasks LaTrigLabelTimeDialog::ReadForOk()
{
    m_value = m_width == 1 ? cbChValue->currentIndex() : ReadHexValueText(edChValue->text());
    m_name = cbChLabelSel->currentText();
    const int index = cbChLabelSel->currentIndex();
    const QVector<int> channels =
        m_labels && index >= 0 && index < m_labels->LabelCount() ? m_labels->LabelTriggerChannels(index) : QVector<int>();
    return LabelValueMasks(channels, m_value);
}

void LaTrigLabelTimeDialog::StorePassCountForOk()
{
    m_passCount = spPassCount->value();
    m_record->PassCount = quint32(m_passCount);
}

void LaTrigLabelTimeDialog::on_edChValue_textChanged(const QString &text)
{
    // The largest value for n channels is 2^n - 1: with a width of 8 the limit is 255, so 256
    // turns the field red. Widths of 31 and more are not checked, and qMax keeps a negative width
    // out of the shift.
    const qint64 v = ReadHexValueText(text);
    const bool over = m_width < 31 && v > (qint64(1) << qMax(m_width, 0)) - 1;
    edChValue->setStyleSheet(over ? QStringLiteral("QLineEdit { background: rgb(255, 128, 128); }") : QString());
    ReadWidgets();
}

// One hexadecimal digit per started group of four channels: width 5 gives (5 + 3) / 4 = 2 digits,
// so the value 10 becomes "0Ah". The suffix is added after toUpper so that it stays lower case.
QString LaTrigLabelTimeDialog::ValueText() const
{
    return QStringLiteral("%1").arg(quint32(m_value), (m_width + 3) / 4, 16, QLatin1Char('0')).toUpper() +
           QLatin1Char('h');
}

QString LaTrigLabelTimeDialog::PreviewTime(qint64 ns)
{
    return FormatEngineeringValue(double(qBound<qint64>(1, ns, kPictureMax)) * 1000.0, 3, false);
}

// Paints into a pixmap of the label's current size, but at least 100 x 75. For 400 x 100 the
// guides stand at x1 = 40 and x2 = 360, the signal levels at y = 10 and 50, and the guide lines
// run from y = 55 to 85.
void LaTrigLabelTimeDialog::DrawPreview(bool pulse, bool dashedRight, const QString &conditionText)
{
    const int w = qMax(lbTrigPreview->width(), 100);
    const int h = qMax(lbTrigPreview->height(), 75);
    QPixmap picture(w, h);
    picture.fill(Qt::black);
    QPainter p(&picture);
    const QPen solid(Qt::yellow, 1, Qt::SolidLine, Qt::FlatCap);
    const QPen dashed(Qt::yellow, 1, Qt::DashLine, Qt::SquareCap);
    p.setPen(solid);
    p.setFont(QFont(QStringLiteral("Arial"), 9));
    const int x1 = w / 10, x2 = w * 9 / 10;
    const int high = h / 10, low = h / 2;
    const int end = w - 4;
    if (m_width < 2) {
        // The signal rests at the opposite level and changes to the matching one at x1; without a
        // pulse it stays there to the right end.
        const int other = m_value ? low : high;
        const int match = m_value ? high : low;
        const int matchEnd = pulse ? x2 : end;
        p.drawLine(5, other, x1, other);
        p.drawLine(x1, other, x1, match);
        p.drawLine(x1, match, matchEnd, match);
        if (pulse) {
            p.drawLine(x2, match, x2, other);
            p.drawLine(x2, other, end, other);
        }
    } else {
        // A bus: both levels, crossing at each edge.
        QVector<int> crossings{x1};
        if (pulse)
            crossings << x2;
        int from = 5;
        // Each crossing is 6 pixels wide, centred on the edge; from marks where the next level
        // stretch starts.
        for (int x : crossings) {
            p.drawLine(from, high, x - 3, high);
            p.drawLine(from, low, x - 3, low);
            p.drawLine(x - 3, high, x + 3, low);
            p.drawLine(x - 3, low, x + 3, high);
            from = x + 3;
        }
        p.drawLine(from, high, end, high);
        p.drawLine(from, low, end, low);
    }
    const int top = h / 2 + 5, bottom = int(0.3 * h) + h / 2 + 5;
    p.drawLine(x1, top, x1, bottom);
    if (dashedRight)
        p.setPen(dashed);
    p.drawLine(x2, top, x2, bottom);
    p.setPen(solid);
    const int textWidth = p.fontMetrics().horizontalAdvance(conditionText);
    const int mid = (top + bottom) / 2;
    // Shaft length left on each side of the centred text: guides 320 apart and a text 100 wide
    // give (320 - 100) / 2 - 30 = 80. A text too wide for the gap gives 0, which leaves just the
    // arrow heads.
    const int shaft = qMax(0, (x2 - textWidth - x1) / 2 - 30);
    p.drawLine(x1, mid, x1 + shaft, mid);
    p.drawLine(x2 - shaft, mid, x2, mid);
    p.drawLine(x1, mid, x1 + 5, mid - 5);
    p.drawLine(x1, mid, x1 + 5, mid + 5);
    p.drawLine(x2, mid, x2 - 5, mid - 5);
    p.drawLine(x2, mid, x2 - 5, mid + 5);
    QString valueText = ValueText();
    // A single channel shows a bare 0 or 1, without the "h".
    if (m_width <= 1)
        valueText.chop(1);
    p.drawText(QRect(x1, high, x2 - 1 - x1, low - high), Qt::AlignCenter, valueText);
    p.drawText(QRect(x1, top, x2 - x1, bottom - top), Qt::AlignCenter, conditionText);
    p.end();
    lbTrigPreview->setPixmap(picture);
}
