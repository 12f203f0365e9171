/*
 * Puts the data trigger's detail form above a button row and keeps no setting of its own. Both
 * directions go through the form's ExchangeSettings, whose last argument is false to show a
 * setting and true to store it. OK and Cancel only end the dialog, so the caller fetches the
 * result afterwards.
 */
#include "trigger/storage/sd/ui/PA_SD_DataTrigger.h"

#include "trigger/storage/sd/ui/SD_DataTrigDetail.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

PA_SD_DataTrigger::PA_SD_DataTrigger(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PA_SD_DataTrigger"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *column = new QVBoxLayout(this);
    m_detail = new SD_DataTrigDetail(this);
    column->addWidget(m_detail);
    auto *row = new QHBoxLayout;
    auto *defaults = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_DEFAULT.png")), tr("Default"), this);
    defaults->setObjectName(QStringLiteral("bnDefault"));
    auto *ok = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")), tr("OK"), this);
    ok->setObjectName(QStringLiteral("bnOK"));
    auto *cancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")), tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("bnCancel"));
    // Otherwise Enter pressed in a field of the form could click one of these buttons.
    for (QPushButton *button : {defaults, ok, cancel})
        button->setAutoDefault(false);
    row->addWidget(defaults);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    column->addLayout(row);
    // Runs once all children exist, because a font set here reaches only the widgets found at this
    // moment.
    const QFont font(QStringLiteral("Arial"), 10);
    for (QWidget *child : findChildren<QWidget *>())
        child->setFont(font);
    // Default changes the form only and leaves the dialog open, so Cancel can still discard it.
    connect(defaults, &QPushButton::clicked, m_detail, &SD_DataTrigDetail::on_DefaultSetting);
    connect(ok, &QPushButton::clicked, this, &PA_SD_DataTrigger::onOK);
    connect(cancel, &QPushButton::clicked, this, &PA_SD_DataTrigger::onCancel);
}

void PA_SD_DataTrigger::SetDataTrigSetting(const quint8 *image, const quint8 *values)
{
    if (!image || !values)
        return;
    // ExchangeSettings takes writable buffers for both directions; the copies keep the caller's
    // const data out of its reach.
    quint8 imageCopy[kImageBytes];
    quint8 valueCopy[kValueBytes];
    std::memcpy(imageCopy, image, kImageBytes);
    std::memcpy(valueCopy, values, kValueBytes);
    m_detail->ExchangeSettings(imageCopy, valueCopy, false);
}

void PA_SD_DataTrigger::GetDataTrigSetting(quint8 *image, quint8 *values)
{
    if (!image || !values)
        return;
    m_detail->ExchangeSettings(image, values, true);
}

void PA_SD_DataTrigger::onOK()
{
    accept();
}

void PA_SD_DataTrigger::onCancel()
{
    reject();
}
