/*
 * Shows a folder and replaces it when the browse button's chooser returns a non-empty path. The
 * chooser is one function shared by all instances; while it is empty, SelectWorkingDirectory runs
 * with initial false, so the choice is not stored there.
 */
#include "app/ui/vxnEnvDirSelector.h"

#include "app/ui/WorkDirSelDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

vxnEnvDirSelector::FolderChooser &chooser()
{
    static vxnEnvDirSelector::FolderChooser instance;
    return instance;
}

} // namespace

vxnEnvDirSelector::vxnEnvDirSelector(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(QStringLiteral("  "), this);
    // Keeps a folder name with markup characters from being read as rich text.
    m_label->setTextFormat(Qt::PlainText);
    m_button = new QToolButton(this);
    m_button->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_Open.png")));
    layout->addWidget(m_label, 1);
    layout->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &vxnEnvDirSelector::onBrowseDir);
}

void vxnEnvDirSelector::SetFolderChooser(FolderChooser folderChooser)
{
    chooser() = std::move(folderChooser);
}

void vxnEnvDirSelector::SetText(const QString &text)
{
    m_label->setText(text);
}

QString vxnEnvDirSelector::Text() const
{
    return m_label->text();
}

void vxnEnvDirSelector::onBrowseDir()
{
    const QString start = Text();
    QString chosen = chooser() ? chooser()(start, this) : SelectWorkingDirectory(start, this, false);
    if (chosen.isEmpty())
        return;
    // The shown folder ends in a slash after a choice: "D:/Work" becomes "D:/Work/", and "D:/"
    // stays as it is.
    if (!chosen.endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    SetText(chosen);
}
