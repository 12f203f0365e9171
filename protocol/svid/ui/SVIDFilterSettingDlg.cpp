#include "protocol/svid/ui/SVIDFilterSettingDlg.h"

#include "protocol/svid/core/SVIDTables.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSVIDFilterDialogWidth = 400;
constexpr int kSVIDFilterDialogHeight = 306;

QString SVIDAnyText()
{
    return QStringLiteral("---");
}

template <class W> W *SVIDFilterDialogChild(const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QGroupBox *SVIDConditionGroup(const char *name, const QString &title, QComboBox *box, QWidget *parent)
{
    auto *group = SVIDFilterDialogChild(name, new QGroupBox(title, parent));
    auto *layout = new QVBoxLayout(group);
    box->setParent(group);
    layout->addWidget(box);
    return group;
}

// A choice outside the list selects "---".
void SelectSVIDCondition(QComboBox *box, int value)
{
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : 0);
}
} // namespace

QStringList SVIDFilterSettingDlg::AddressTexts()
{
    QStringList texts{SVIDAnyText()};
    for (int a = 0; a < SVIDLayout::kAddressCount; ++a)
        texts << QString::number(a, 16).toUpper();
    return texts;
}

QStringList SVIDFilterSettingDlg::CommandTexts()
{
    QStringList texts{SVIDAnyText()};
    for (int c = 0; c < SVIDLayout::kNamedCommandCount; ++c)
        texts << QString::fromLatin1(SVIDTables::CommandName(c));
    return texts;
}

QStringList SVIDFilterSettingDlg::AckTexts()
{
    QStringList texts{SVIDAnyText()};
    for (int a = 0; a + 1 < cSVIDFilter::kAckChoices; ++a)
        texts << QString::fromLatin1(SVIDTables::AckName(a));
    return texts;
}

SVIDFilterSettingDlg::SVIDFilterSettingDlg(const Condition &condition, QWidget *parent)
    : QDialog(parent), m_condition(condition),
      m_cbAddrFilter(SVIDFilterDialogChild("cbAddrFilter", new QComboBox(this))),
      m_cbCmdFilter(SVIDFilterDialogChild("cbCmdFilter", new QComboBox(this))),
      m_cbAckFilter(SVIDFilterDialogChild("cbAckFilter", new QComboBox(this))),
      m_bnOK(SVIDFilterDialogChild("bnOK", new QPushButton(tr("OK"), this))),
      m_bnCancel(SVIDFilterDialogChild("bnCancel", new QPushButton(tr("Cancel"), this)))
{
    setObjectName(QStringLiteral("SVIDFilterSettingDlg"));
    setWindowTitle(tr("Dialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(kSVIDFilterDialogWidth, kSVIDFilterDialogHeight);
    m_cbAddrFilter->addItems(AddressTexts());
    m_cbCmdFilter->addItems(CommandTexts());
    m_cbAckFilter->addItems(AckTexts());
    SelectSVIDCondition(m_cbAddrFilter, condition.address);
    SelectSVIDCondition(m_cbCmdFilter, condition.command);
    SelectSVIDCondition(m_cbAckFilter, condition.ack);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SVIDConditionGroup("groupBox", tr("Address(h)"), m_cbAddrFilter, this));
    layout->addWidget(SVIDConditionGroup("groupBox_2", tr("Command(h)"), m_cbCmdFilter, this));
    layout->addWidget(SVIDConditionGroup("groupBox_3", tr("ACK"), m_cbAckFilter, this));
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_bnOK);
    buttons->addWidget(m_bnCancel);
    layout->addLayout(buttons);

    connect(m_bnOK, &QPushButton::clicked, this, &SVIDFilterSettingDlg::on_bnOK_clicked);
    connect(m_bnCancel, &QPushButton::clicked, this, &SVIDFilterSettingDlg::on_bnCancel_clicked);
    m_bnOK->setDefault(true);
}

void SVIDFilterSettingDlg::on_bnOK_clicked()
{
    m_condition.address = m_cbAddrFilter->currentIndex();
    m_condition.command = m_cbCmdFilter->currentIndex();
    m_condition.ack = m_cbAckFilter->currentIndex();
    accept();
}

void SVIDFilterSettingDlg::on_bnCancel_clicked()
{
    reject();
}

void SVIDFilterSettingDlg::on_cbAddrFilter_currentIndexChanged(int) {}

void SVIDFilterSettingDlg::on_cbCmdFilter_currentIndexChanged(int) {}

void SVIDFilterSettingDlg::on_cbAckFilter_currentIndexChanged(int) {}
