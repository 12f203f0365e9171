/*
 * Edits a set of SD or MMC command names in a two-column table and saves them to the file given at
 * construction. The names are read into m_names and copied into the model, where typing and Reset
 * All change them. OK builds a new set from the model, writes it and only then takes it over as
 * m_names; Cancel touches neither the file nor m_names.
 */
#include "trigger/storage/sd/ui/SD_UserDefCmdDlg.h"

#include "trigger/storage/sd/ui/SD_UserDefCmdModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

SD_UserDefCmdDlg::SD_UserDefCmdDlg(const QString &path, bool isSD, QWidget *parent)
    : QDialog(parent), m_path(path), m_names(isSD)
{
    setObjectName(QStringLiteral("SD_UserDefCmdDlg"));
    setWindowTitle(tr("User Defined Command Setting"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_names.Read(path);
    QStringList names;
    // i is a position in Indexes(), not a command number. OK passes the same position to SetName,
    // so the model must keep this row order.
    for (int i = 0; i < m_names.Indexes().size(); ++i)
        names.append(m_names.Name(i));
    m_model = new SD_UserDefCmdModel(m_names.Indexes(), names, this);

    auto *column = new QVBoxLayout(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tvCmdList"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->verticalHeader()->hide();
    column->addWidget(m_table);
    auto *row = new QHBoxLayout;
    struct Spec
    {
        const char *name;
        QString text;
        const char *icon;
    };
    const Spec specs[3] = {{"bnResetAll", tr("Reset All"), ":/icon/res/RVO_BTN_DEFAULT.png"},
                           {"bnOK", tr("OK"), ":/icon/res/RVO_BTN_OK.png"},
                           {"bnCancel", tr("Cancel"), ":/icon/res/RVO_BTN_CANCEL.png"}};
    QPushButton *buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QPushButton(QIcon(QLatin1String(specs[i].icon)), specs[i].text, this);
        buttons[i]->setObjectName(QLatin1String(specs[i].name));
        // Qt makes push buttons in a dialog auto-default, so without this Enter typed in the table
        // could press one of them.
        buttons[i]->setAutoDefault(false);
    }
    row->addWidget(buttons[0]);
    row->addStretch(1);
    row->addWidget(buttons[1]);
    row->addWidget(buttons[2]);
    column->addLayout(row);
    connect(buttons[0], &QPushButton::clicked, this, &SD_UserDefCmdDlg::on_bnResetAll_clicked);
    connect(buttons[1], &QPushButton::clicked, this, &SD_UserDefCmdDlg::on_bnOK_clicked);
    connect(buttons[2], &QPushButton::clicked, this, &SD_UserDefCmdDlg::on_bnCancel_clicked);
    resize(400, 300);
}

// Gives the names as last read or saved; edits in the table show up here only after OK has written
// them.
QStringList SD_UserDefCmdDlg::GetNamedCommands() const
{
    return m_names.NamedCommands();
}

void SD_UserDefCmdDlg::on_bnResetAll_clicked()
{
    m_model->ResetAll();
}

void SD_UserDefCmdDlg::on_bnOK_clicked()
{
    // The edits go into a separate object, so m_names still holds the earlier names when Write
    // fails.
    SDUserCommandNames edited(m_names.IsSD());
    const QStringList &names = m_model->Names();
    for (int i = 0; i < names.size(); ++i)
        edited.SetName(i, names[i]);
    if (!edited.Write(m_path)) {
        QMessageBox::warning(this, windowTitle(),
                             tr("The command names could not be saved to %1: %2").arg(m_path, edited.errorString()));
        return;
    }
    m_names = edited;
    accept();
}

void SD_UserDefCmdDlg::on_bnCancel_clicked()
{
    reject();
}

void SD_UserDefCmdDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A table 380 pixels wide gets two columns of 170, with 40 pixels left over; below a width of
    // 120 the columns stay at 40.
    const int half = qMax(40, (m_table->width() - 40) / 2);
    m_table->setColumnWidth(0, half);
    m_table->setColumnWidth(1, half);
}
