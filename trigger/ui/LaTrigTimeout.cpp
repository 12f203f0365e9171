#include "trigger/ui/LaTrigTimeout.h"

#include "app/core/FormatHelpers.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/LaTrigDialogState.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/TimerDelayText.h"
#include "trigger/core/TrigRecord.h"
#include "waveform/core/LaLabelContext.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qint64 kReadBound = 10000000000ll; // 10 s: the widgets' bound
constexpr qint64 kPictureMax = 100000000000ll;

double UnitScale(int unit)
{
    return std::pow(1000.0, ValidTimeUnit(unit) - 1);
}

} // namespace

LaTrigTimeout::LaTrigTimeout(TrigRecord *record, QWidget *parent) : VirtualMultiTrig_UI(record, parent)
{
    m_updating = true;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(427, 306);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Channel Label"), this), 0, 0);
    cbChLabelSel = new QComboBox(this);
    cbChLabelSel->setObjectName(QStringLiteral("cbChLabelSel"));
    grid->addWidget(cbChLabelSel, 0, 1);
    grid->addWidget(new QLabel(tr("Match"), this), 1, 0);
    cbChValue = new QComboBox(this);
    cbChValue->setObjectName(QStringLiteral("cbChValue"));
    cbChValue->addItems({QStringLiteral("0"), QStringLiteral("1")});
    edChValue = new QLineEdit(this);
    edChValue->setObjectName(QStringLiteral("edChValue"));
    grid->addWidget(cbChValue, 1, 1);
    grid->addWidget(edChValue, 1, 1);
    auto *timeLabel = new QLabel(tr("Match Time > "), this);
    timeLabel->setFixedWidth(100);
    grid->addWidget(timeLabel, 2, 0);
    edTimeValue = new QLineEdit(this);
    edTimeValue->setObjectName(QStringLiteral("edTimeValue"));
    edTimeValue->setMaxLength(30);
    grid->addWidget(edTimeValue, 2, 1);
    pbTimeUnit = new QPushButton(this);
    pbTimeUnit->setObjectName(QStringLiteral("pbTimeUnit"));
    pbTimeUnit->setMinimumWidth(70);
    grid->addWidget(pbTimeUnit, 2, 2);
    lbTrigPreview = new QLabel(this);
    lbTrigPreview->setObjectName(QStringLiteral("lbTrigPreview"));
    lbTrigPreview->setMinimumHeight(75);
    auto *passRow = new QHBoxLayout;
    passRow->addStretch();
    passRow->addWidget(new QLabel(tr("Pass Count"), this));
    spPassCount = new QSpinBox(this);
    spPassCount->setObjectName(QStringLiteral("spPassCount"));
    spPassCount->setRange(0, 0xFFFFFF);
    passRow->addWidget(spPassCount);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    bnDefault = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_DEFAULT.png")), tr("Default"), this);
    bnOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")), tr("OK"), this);
    bnCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")), tr("Cancel"), this);
    bnOK->setAutoDefault(false);
    buttons->addWidget(bnDefault);
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lbTrigPreview);
    layout->addLayout(passRow);
    layout->addWidget(line);
    layout->addLayout(buttons);

    connect(bnOK, &QPushButton::clicked, this, &LaTrigTimeout::on_bnOK_clicked);
    connect(bnDefault, &QPushButton::clicked, this, &LaTrigTimeout::on_bnDefault_clicked);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pbTimeUnit, &QPushButton::clicked, this, &LaTrigTimeout::on_pbTimeUnit_clicked);
    connect(cbChLabelSel, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &LaTrigTimeout::ReadWidgets);
    connect(cbChValue, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &LaTrigTimeout::ReadWidgets);
    connect(edTimeValue, &QLineEdit::textChanged, this, &LaTrigTimeout::ReadWidgets);
    connect(edChValue, &QLineEdit::textChanged, this, &LaTrigTimeout::on_edChValue_textChanged);

    ResetAll();
    m_passCount = int(record->PassCount);
    m_updating = false;
}

void LaTrigTimeout::SetTrigSetting(const LaTrigSetting &setting)
{
    m_setting = setting;
}

LaTrigSetting *LaTrigTimeout::GetTrigSetting(LaTrigSetting *out)
{
    *out = m_setting;
    return out;
}

void LaTrigTimeout::SetLabelContext(LaLabelContext *labels)
{
    VirtualMultiTrig_UI::SetLabelContext(labels);
    const bool was = m_updating;
    m_updating = true;
    for (int i = 0; labels && i < labels->LabelCount(); ++i)
        cbChLabelSel->addItem(labels->LabelName(i));
    m_updating = was;
}

void LaTrigTimeout::SetDialogState(quint8 *state)
{
    m_updating = true;
    VirtualMultiTrig_UI::SetDialogState(state);
    if (state) {
        const auto kept = LaTrigDialogState::Read<TimeoutDialogState>(state);
        m_value = kept.value;
        const qint64 time = kept.timeNs; // a copy: the state is a packed record
        m_timeNs = time < 0 ? 0 : time;
        m_unit = ValidTimeUnit(kept.unit);
        m_name = LaTrigDialogState::ReadName(kept.name, TimeoutDialogState::kNameSize);
        spPassCount->setValue(int(m_record->PassCount));
        if (cbChLabelSel->findText(m_name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            ResetAll();
    }
    ShowState();
    UpdateUnitText();
    m_updating = false;
}

void LaTrigTimeout::ShowState()
{
    const bool was = m_updating;
    m_updating = true;
    const int at = cbChLabelSel->findText(m_name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        cbChLabelSel->setCurrentIndex(at);
    m_width = m_labels ? LabelWidthOf(m_labels, m_name) : 1;
    cbChValue->setCurrentIndex(m_value ? 1 : 0);
    if (m_width < 2) {
        cbChValue->show();
        edChValue->hide();
        edChValue->setText(m_value ? QStringLiteral("1h") : QStringLiteral("0h"));
    } else {
        cbChValue->hide();
        edChValue->show();
        edChValue->setText(
            QStringLiteral("%1").arg(quint32(m_value), (m_width + 3) / 4, 16, QLatin1Char('0')).toUpper() +
            QLatin1Char('h'));
    }
    m_unit = ValidTimeUnit(m_unit);
    edTimeValue->setText(QString::number(double(m_timeNs) / UnitScale(m_unit), 'g', 3));
    spPassCount->setValue(m_passCount);
    UpdateUnitText();
    UpdatePreview();
    m_updating = was;
}

void LaTrigTimeout::ReadWidgets()
{
    if (m_updating)
        return;
    m_name = cbChLabelSel->currentText();
    m_width = m_labels ? LabelWidthOf(m_labels, m_name) : 1;
    m_value = m_width == 1 ? cbChValue->currentIndex() : ReadHexValueText(edChValue->text());
    cbChValue->setVisible(m_width == 1);
    edChValue->setVisible(m_width != 1);
    bool isNumber = false;
    const quint64 t = TimeFieldNs(edTimeValue->text(), m_unit, &isNumber);
    if (isNumber && t <= quint64(kReadBound))
        m_timeNs = qint64(t);
    UpdatePreview();
}

void LaTrigTimeout::on_edChValue_textChanged(const QString &text)
{
    const qint64 v = ReadHexValueText(text);
    const bool over = m_width < 31 && v > (qint64(1) << m_width) - 1;
    edChValue->setStyleSheet(over ? QStringLiteral("QLineEdit { background: rgb(255, 128, 128); }") : QString());
    ReadWidgets();
}

void LaTrigTimeout::on_pbTimeUnit_clicked()
{
    m_unit = m_unit >= 4 ? 1 : m_unit + 1;
    UpdateUnitText();
    ReadWidgets();
}

void LaTrigTimeout::on_bnDefault_clicked()
{
    m_value = 0;
    m_timeNs = 10000;
    m_unit = 2;
    m_width = 1;
    ShowState();
}

void LaTrigTimeout::ResetAll()
{
    m_name.clear();
    m_timeNs = 10000;
    m_unit = 2;
    m_width = 1;
    m_value = 0;
    m_passCount = 0;
    ShowState();
}

void LaTrigTimeout::UpdateUnitText()
{
    pbTimeUnit->setText(TimeUnitName(ValidTimeUnit(m_unit)));
}

void LaTrigTimeout::on_bnOK_clicked()
{
    m_value = m_width == 1 ? cbChValue->currentIndex() : ReadHexValueText(edChValue->text());
    m_timeNs = qint64(qMin<quint64>(TimeFieldNs(edTimeValue->text(), m_unit), quint64(INT64_MAX)));
    m_name = cbChLabelSel->currentText();
    if (m_dialogState) {
        TimeoutDialogState kept{};
        kept.value = m_value;
        kept.timeNs = m_timeNs;
        kept.unit = m_unit;
        LaTrigDialogState::WriteName(kept.name, TimeoutDialogState::kNameSize, m_name);
        LaTrigDialogState::Write(m_dialogState, kept);
    }
    const int index = cbChLabelSel->currentIndex();
    const QVector<int> channels =
        m_labels && index >= 0 && index < m_labels->LabelCount() ? m_labels->LabelTriggerChannels(index) : QVector<int>();
    // At rate 0 (or a time too long for the counters) the setting stays.
    BuildTimeoutTrigSetting(&m_setting, LabelValueMasks(channels, m_value), quint64(m_timeNs),
                            ClauseArea::CounterRate(m_sampleRate));
    m_passCount = spPassCount->value();
    m_record->PassCount = quint32(m_passCount);
    accept();
}

void LaTrigTimeout::showEvent(QShowEvent *event)
{
    VirtualMultiTrig_UI::showEvent(event);
    ShowState();
    UpdatePreview();
}

void LaTrigTimeout::UpdatePreview()
{
    const int w = qMax(lbTrigPreview->width(), 100);
    const int h = qMax(lbTrigPreview->height(), 75);
    QPixmap picture(w, h);
    picture.fill(Qt::black);
    QPainter p(&picture);
    QPen solid(Qt::yellow, 1, Qt::SolidLine, Qt::FlatCap);
    QPen dashed(Qt::yellow, 1, Qt::DashLine, Qt::SquareCap);
    p.setPen(solid);
    p.setFont(QFont(QStringLiteral("Arial"), 9));
    const int x1 = w / 10, x2 = w * 9 / 10;
    const int high = h / 10, low = h / 2;
    if (m_width < 2) {
        const int before = m_value ? low : high;
        const int after = m_value ? high : low;
        p.drawLine(5, before, x1, before);
        p.drawLine(x1, before, x1, after);
        p.drawLine(x1, after, w - 4, after);
    } else {
        p.drawLine(5, high, x1 - 3, high);
        p.drawLine(5, low, x1 - 3, low);
        p.drawLine(x1 - 3, high, x1 + 3, low);
        p.drawLine(x1 - 3, low, x1 + 3, high);
        p.drawLine(x1 + 3, high, w - 4, high);
        p.drawLine(x1 + 3, low, w - 4, low);
    }
    const int top = h / 2 + 5, bottom = int(0.3 * h) + h / 2 + 5;
    p.drawLine(x1, top, x1, bottom);
    p.setPen(dashed);
    p.drawLine(x2, top, x2, bottom);
    p.setPen(solid);
    const qint64 shown = qBound<qint64>(1, m_timeNs, kPictureMax);
    const QString timeText =
        QStringLiteral("Time > ") + FormatEngineeringValue(double(shown) * 1000.0, 3, false);
    const int textWidth = p.fontMetrics().horizontalAdvance(timeText);
    const int mid = (top + bottom) / 2;
    const int shaft = qMax(0, (x2 - textWidth - x1) / 2 - 30);
    p.drawLine(x1, mid, x1 + shaft, mid);
    p.drawLine(x2 - shaft, mid, x2, mid);
    p.drawLine(x1, mid, x1 + 5, mid - 5);
    p.drawLine(x1, mid, x1 + 5, mid + 5);
    p.drawLine(x2, mid, x2 - 5, mid - 5);
    p.drawLine(x2, mid, x2 - 5, mid + 5);
    const QString valueText = QStringLiteral("%1").arg(quint32(m_value), (m_width + 3) / 4, 16, QLatin1Char('0')).toUpper() +
                              (m_width > 1 ? QStringLiteral("h") : QString());
    p.drawText(QRect(x1, high, x2 - 1 - x1, low - high), Qt::AlignCenter, valueText);
    p.drawText(QRect(x1, top, x2 - x1, bottom - top), Qt::AlignCenter, timeText);
    p.end();
    lbTrigPreview->setPixmap(picture);
}
