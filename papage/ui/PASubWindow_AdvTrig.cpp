// The page's host side of the advanced trigger settings panel.
#include "papage/ui/PASubWindow.h"

#include "app/kit/VxTableView.h"
#include "papage/core/AdvTrigSettingEdit.h"
#include "papage/ui/AdvTrigSetting.h"

#include <QAction>

void PASubWindow::BuildAdvTrigAction()
{
    auto *separator = new QAction(m_view);
    separator->setSeparator(true);
    m_view->addAction(separator);
    m_advTrigAction = new QAction(tr("Advanced Trigger Settings..."), m_view);
    m_advTrigAction->setObjectName(QStringLiteral("actAdvTrigSetting"));
    connect(m_advTrigAction, &QAction::triggered, this, [this] { onAdvTrigSetting(); });
    m_view->addAction(m_advTrigAction);
}

QString PASubWindow::AdvTrigFile() const
{
    return m_advTrigFile.isEmpty() ? AdvTrigSettingEdit::SettingsFilePath() : m_advTrigFile;
}

bool PASubWindow::onAdvTrigSetting()
{
    AdvTrigSetting panel(AdvTrigFile(), this);
    return panel.exec() == QDialog::Accepted;
}
