/*
 * Edits private copies of a trend view's settings and of its line settings, so the caller's own
 * values stay as they were until it reads the results back. The constructor fills the controls
 * from the copies and connects the handlers afterwards. A colour goes into its line at once, while
 * a width stays in the spin box until another series is chosen or OK is clicked. The range
 * settings are written on OK.
 */
#include "papage/ui/VxGraphicSettingDlg.h"

#include "app/core/ColorTables.h"
#include "papage/core/TrendPeriodText.h"
#include "papage/ui/VxGraphicView.h"
#include "ui_VxGraphicSettingDlg.h"

#include <QMenu>
#include <QPixmap>

namespace {

QIcon swatch(const QColor &colour)
{
    QPixmap pm(80, 20);
    pm.fill(colour);
    return QIcon(pm);
}

} // namespace

VxGraphicSettingDlg::VxGraphicSettingDlg(const QVector<TrendLineSetting> &lines, const QStringList &names,
                                         const QString &valueUnit, const TrendViewSettings &settings,
                                         QWidget *parent)
    : QDialog(parent), ui(new Ui::VxGraphicSettingDlg), m_seriesCount(lines.size()), m_lines(lines),
      m_names(names), m_settings(settings)
{
    ui->setupUi(this);
    setFixedSize(size());

    m_unit = TrendPeriodText::UnitOf(m_settings.period);
    ui->bnXRangeUnit->setText(TrendPeriodText::UnitName(m_unit));

    // The range comes before the values, because a spin box clamps what it is given. A stored user
    // limit of 5000 is therefore shown as 1000, and OK stores 1000.
    ui->spYMax->setRange(-1000, 1000);
    ui->spYMin->setRange(-1000, 1000);
    // The item's position is the mode number itself, set from m_settings.mode and read back on OK,
    // so the order must follow the view modes.
    ui->cbViewRange->addItems({tr("View All"), tr("View Last Point(s)"), tr("View Last Period"),
                               tr("View Selected Range")});
    ui->cbYRange->addItems({tr("Auto Scale"), tr("User Defined")});
    ui->lbYMax_Unit->setText(valueUnit);
    ui->lbYMin_Unit->setText(valueUnit);

    for (int i = 0; i < m_seriesCount; ++i)
        ui->cbModelSel->addItem(VxGraphicView::SeriesIcon(m_lines[i].colour), m_names.value(i));

    // Entries stand in the order of ColorTable16; onbnColorMenu_clicked turns an action's position
    // back into a table index.
    m_colourMenu = new QMenu(this);
    for (const QRgb rgb : ColorTable16)
        m_colourMenu->addAction(swatch(QColor::fromRgb(rgb)), QString());
    m_colourMenu->setStyleSheet(QStringLiteral("icon-size: 80px 20px;height: %1px; width: %2px;").arg(405).arg(84));
    ui->bnColorSel->setMenu(m_colourMenu);
    connect(m_colourMenu, &QMenu::triggered, this, &VxGraphicSettingDlg::onbnColorMenu_clicked);

    if (m_settings.userRange) {
        ui->spYMax->setValue(m_settings.userMax);
        ui->spYMin->setValue(m_settings.userMin);
    } else {
        ui->spYMax->setValue(10);
        ui->spYMin->setValue(-10);
    }

    const int mode = m_settings.mode >= 0 && m_settings.mode < TrendViewModeCount ? m_settings.mode : ViewAll;
    ui->cbViewRange->setCurrentIndex(mode);
    ui->cbYRange->setCurrentIndex(m_settings.userRange ? 1 : 0);
    // Called by hand because the combo boxes are connected further down; otherwise the fields
    // would not match the restored selection.
    on_XAxisRangeSelChanged(mode);
    on_YAxisRangeSelChanged(ui->cbYRange->currentIndex());
    ui->cbModelSel->setCurrentIndex(0);
    connect(ui->cbModelSel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VxGraphicSettingDlg::on_cbModelChanged);
    connect(ui->cbViewRange, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VxGraphicSettingDlg::on_XAxisRangeSelChanged);
    connect(ui->cbYRange, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VxGraphicSettingDlg::on_YAxisRangeSelChanged);
    connect(ui->bnXRangeUnit, &QPushButton::clicked, this, &VxGraphicSettingDlg::on_bnXRangeUnit_clicked);
    connect(ui->bnOk, &QPushButton::clicked, this, &VxGraphicSettingDlg::onOkClicked);
    connect(ui->bnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The first series was selected before the handler was connected, so its colour and width are
    // shown here. Without series, m_lines[0] must not be touched.
    if (m_seriesCount > 0) {
        ShowSwatch(0);
        ui->spLineWidth->setValue(m_lines[0].width);
        m_current = 0;
    }
}

VxGraphicSettingDlg::~VxGraphicSettingDlg() = default;

TrendLineSetting VxGraphicSettingDlg::LineSetting(int index) const
{
    // An index outside the list gets the first line's setting, such as index 5 of 3 lines; an
    // empty list gives a default one.
    if (m_lines.isEmpty())
        return TrendLineSetting();
    return index >= 0 && index < m_lines.size() ? m_lines[index] : m_lines[0];
}

void VxGraphicSettingDlg::ShowSwatch(int series)
{
    ui->bnColorSel->setIcon(swatch(m_lines[series].colour));
}

void VxGraphicSettingDlg::on_cbModelChanged(int index)
{
    if (index < 0 || index >= m_seriesCount)
        return;
    // The spin box still holds the width of the series being left, so it is saved before the box
    // is refilled. With widths 1 and 3, typing 5 and switching to the second series stores 5 for
    // the first and shows 3.
    if (m_current >= 0)
        m_lines[m_current].width = ui->spLineWidth->value();
    ShowSwatch(index);
    ui->spLineWidth->setValue(m_lines[index].width);
    m_current = index;
}

void VxGraphicSettingDlg::onbnColorMenu_clicked(QAction *action)
{
    const int series = ui->cbModelSel->currentIndex();
    const int entry = m_colourMenu->actions().indexOf(action);
    if (series < 0 || series >= m_seriesCount || entry < 0 || entry >= int(ColorTable16.size()))
        return;
    m_lines[series].colour = QColor::fromRgb(ColorTable16[size_t(entry)]);
    ui->bnColorSel->setIcon(action->icon());
    ui->bnColorSel->setText(action->text() + QStringLiteral("  "));
    ui->cbModelSel->setItemIcon(series, VxGraphicView::SeriesIcon(m_lines[series].colour));
}

// One edit field serves both the point count and the period. It is refilled from m_settings, which
// changes on OK, so a number typed before switching modes is dropped. The modes that need no
// number hide the field.
void VxGraphicSettingDlg::on_XAxisRangeSelChanged(int mode)
{
    switch (mode) {
    case ViewLastPoints:
        ui->edXRange->setText(QString::number(m_settings.pointCount));
        ui->edXRange->show();
        ui->lbXRangeUnit->show();
        ui->bnXRangeUnit->hide();
        break;
    case ViewLastPeriod:
        ui->edXRange->setText(TrendPeriodText::FieldText(m_settings.period, m_unit));
        ui->edXRange->show();
        ui->bnXRangeUnit->show();
        ui->lbXRangeUnit->hide();
        break;
    default:
        ui->edXRange->hide();
        ui->lbXRangeUnit->hide();
        ui->bnXRangeUnit->hide();
        break;
    }
}

void VxGraphicSettingDlg::on_YAxisRangeSelChanged(int index)
{
    const bool user = index != 0;
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget *w : {static_cast<QWidget *>(ui->lbYMax), static_cast<QWidget *>(ui->spYMax),
                       static_cast<QWidget *>(ui->lbYMax_Unit), static_cast<QWidget *>(ui->lbYMin),
                       static_cast<QWidget *>(ui->spYMin), static_cast<QWidget *>(ui->lbYMin_Unit)})
        w->setVisible(user);
}

// The number in the field stays as typed; OK reads it in the unit the button shows by then.
void VxGraphicSettingDlg::on_bnXRangeUnit_clicked()
{
    m_unit = TrendPeriodText::NextUnit(m_unit);
    ui->bnXRangeUnit->setText(TrendPeriodText::UnitName(m_unit));
}

void VxGraphicSettingDlg::onOkClicked()
{
    // The width of the series on show has not been stored by a switch, so it is collected here.
    if (m_current >= 0 && m_current < m_seriesCount)
        m_lines[m_current].width = ui->spLineWidth->value();
    const QString text = ui->edXRange->text();
    m_settings.mode = ui->cbViewRange->currentIndex();
    // Just the chosen mode's number is parsed; the other mode's stored value is kept.
    if (m_settings.mode == ViewLastPoints)
        TrendPeriodText::ParsePointCount(text, &m_settings.pointCount);
    else if (m_settings.mode == ViewLastPeriod)
        TrendPeriodText::ParsePeriod(text, m_unit, &m_settings.period);
    // With Auto Scale the earlier user limits stay in m_settings, whatever the hidden spin boxes
    // hold.
    m_settings.userRange = ui->cbYRange->currentIndex() != 0;
    if (m_settings.userRange) {
        m_settings.userMax = ui->spYMax->value();
        m_settings.userMin = ui->spYMin->value();
    }
    accept();
}
