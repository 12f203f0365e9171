/*
 * Asks for one or two voltages in spin boxes set up from the caller's parameters. The second row
 * is always built and merely hidden when one value is wanted, so reading the values needs no
 * special case.
 */
#include "device/ui/LaThresholdManual.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LaThresholdManual::LaThresholdManual(const LaThresholdManualParams &params, QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Threshold"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_labelA = new QLabel(params.firstLabel, this);
    m_labelA->setObjectName(QStringLiteral("lbThresA"));
    m_labelB = new QLabel(params.secondLabel, this);
    m_labelB->setObjectName(QStringLiteral("lbThresB"));
    m_spinA = new QDoubleSpinBox(this);
    m_spinA->setObjectName(QStringLiteral("spThresA"));
    m_spinB = new QDoubleSpinBox(this);
    m_spinB->setObjectName(QStringLiteral("spThresB"));
    // The range has to be set before the values. A new spin box accepts 0 to 99.99, so a start
    // value of -1.3 would be clamped to 0. The box also keeps its default two decimals, so 1.234
    // is held as 1.23.
    for (QDoubleSpinBox *spin : {m_spinA, m_spinB}) {
        spin->setRange(params.minimum, params.maximum);
        spin->setSingleStep(params.step);
        spin->setSuffix(QStringLiteral(" V"));
    }
    m_spinA->setValue(params.firstValue);
    m_spinB->setValue(params.secondValue);
    grid->addWidget(m_labelA, 0, 0);
    grid->addWidget(m_spinA, 0, 1);
    grid->addWidget(m_labelB, 1, 0);
    grid->addWidget(m_spinB, 1, 1);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("bnOK"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("bnCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    if (!params.twoValues) {
        m_labelB->hide();
        m_spinB->hide();
    }
    // Ties the dialog to its layout's size hint, so it shrinks to fit when the second row is
    // hidden and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QMetaObject::connectSlotsByName(this);
}

// Either pointer may be null when the caller does not want that value.
bool LaThresholdManual::GetValues(double *first, double *second) const
{
    if (first)
        *first = m_spinA->value();
    if (second)
        *second = m_spinB->value();
    return true;
}

void LaThresholdManual::on_bnOK_clicked()
{
    accept();
}

void LaThresholdManual::on_bnCancel_clicked()
{
    reject();
}
