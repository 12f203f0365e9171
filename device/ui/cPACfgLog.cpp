/*
 * Shows the logger options of the parameter block and writes them back in SettingOK. The split
 * size has a hidden combo box that carries the stored value from the constructor to SettingOK, so
 * it survives an OK without being seen.
 */
#include "device/ui/cPACfgLog.h"

#include "device/pa/PARunModeSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace Mode = PARunModeSettings;

cPACfgLog::cPACfgLog(quint8 *block, QWidget *parent) : cPACfgCommon(block, parent)
{
    setObjectName(QStringLiteral("cPACfgLog"));
    m_cbFileSize_Label = new QLabel(this);
    m_cbFileSize_Label->setObjectName(QStringLiteral("m_cbFileSize_Label"));
    m_cbFileSize = new QComboBox(this);
    m_cbFileSize->setObjectName(QStringLiteral("m_cbFileSize"));
    m_ckAnalysis = new QCheckBox(this);
    m_ckAnalysis->setObjectName(QStringLiteral("m_ckAnalysis"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_cbFileSize_Label, 0, 0);
    grid->addWidget(m_cbFileSize, 0, 1);
    grid->addWidget(m_ckAnalysis, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
    // Fills the combo box, so it has to run before the stored index is set; an empty box would not
    // take it.
    Retranslate();

    const quint8 *b = Block();
    m_cbFileSize->setCurrentIndex(Mode::SplitSizeIndex(b));
    m_ckAnalysis->setChecked(Mode::Flag(b, Mode::LogProcessAfterStop));
    // The split size is kept, not shown.
    m_cbFileSize_Label->hide();
    m_cbFileSize->hide();
    QMetaObject::connectSlotsByName(this);
}

void cPACfgLog::Retranslate()
{
    m_cbFileSize_Label->setText(tr("Split file size is "));
    // clear() drops the selection, so the index is remembered and set again. On the first call it
    // is -1 and becomes 0; later an index of 3 stays 3.
    const int index = m_cbFileSize->currentIndex();
    m_cbFileSize->clear();
    m_cbFileSize->addItems({tr("Unlimited"), QStringLiteral("10\tMB"), QStringLiteral("100\tMB"),
                            QStringLiteral("1\tGB"), QStringLiteral("10\tGB"), QStringLiteral("100\tGB")});
    m_cbFileSize->setCurrentIndex(qMax(0, index));
    m_ckAnalysis->setText(tr("Run data process after capture stopped"));
}

void cPACfgLog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void cPACfgLog::SettingOK()
{
    quint8 *b = Block();
    // An index of -1, meaning no selection, is stored as 0.
    Mode::SetInt(b, Mode::LogSplitSizeIndex, qMax(0, m_cbFileSize->currentIndex()));
    Mode::SetFlag(b, Mode::LogProcessAfterStop, m_ckAnalysis->isChecked());
}

void cPACfgLog::SettingDefault()
{
    // Resets the hidden split size too, so a following SettingOK stores index 0, Unlimited.
    m_cbFileSize->setCurrentIndex(0);
    m_ckAnalysis->setChecked(true);
}
