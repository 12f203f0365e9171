/*
 * Edits one SD or eMMC event: the chosen type selects a frame table, the table lays out the field
 * area, and the fields are read back as value and care bytes into the bound object. m_sd and
 * m_command decide which type list is shown, so a change of either needs the list refilled and a
 * table set again. Loading goes from state to type to pattern, because choosing a type clears the
 * pattern buffers.
 */
#include "trigger/storage/sd/ui/SD_TrigObjWidget.h"

#include "app/core/WorkingFolders.h"
#include "trigger/storage/sd/core/SDUserCommandNames.h"
#include "trigger/storage/sd/ui/SDFrameFieldArea.h"
#include "trigger/storage/sd/ui/SD_TrigObj.h"
#include "trigger/storage/sd/ui/SD_UserDefCmdDlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

SD_TrigObjWidget::SD_TrigObjWidget(SD_TrigObj *object, QWidget *parent) : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("SD_TrigObjWidget"));
    setWindowTitle(tr("Form"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    m_form = SDFrameForm::Build(this, column, "SD_TrigObjWidget");
    connect(m_form.cbCmdType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SD_TrigObjWidget::on_cbCmdType_currentIndexChanged);
    connect(m_form.raCmd, &QRadioButton::clicked, this, &SD_TrigObjWidget::on_CmdRespTypeChanged);
    connect(m_form.raResp, &QRadioButton::clicked, this, &SD_TrigObjWidget::on_CmdRespTypeChanged);
    connect(m_form.bnSLOption, &QPushButton::clicked, this, &SD_TrigObjWidget::on_bnSLOption_clicked);
    connect(m_form.area, &SDFrameFieldArea::FieldEdited, this, &SD_TrigObjWidget::StoreToObject);
    ResetEditor();
}

QString SD_TrigObjWidget::UserCommandFile() const
{
    return GetWorkingDirectory() + SDUserCommandNames::FileName(m_sd);
}

void SD_TrigObjWidget::FillCommandTypes()
{
    // The order matters to the index below: 2 for SD plus 1 for commands, so eMMC responses are
    // list 0 and SD commands list 3.
    static const SDFrameTableRef *const lists[4] = {MmcResponseTables, MmcCommandTables, SdResponseTables,
                                                    SdCommandTables};
    SDUserCommandNames names(m_sd);
    names.Read(UserCommandFile());
    m_types.Fill(m_form.cbCmdType, lists[(m_sd ? 2 : 0) + (m_command ? 1 : 0)], SDFrameTypeList::SkipNone,
                 names.NamedCommands(), UserCommandFields,
                 m_command ? AnyCommandFields : (m_sd ? SdR1Fields : MmcR1Fields));
}

void SD_TrigObjWidget::on_cbCmdType_currentIndexChanged(int index)
{
    // The old pattern belongs to another layout, so both arrays are cleared before the new table
    // is set.
    std::memset(m_value, 0, sizeof m_value);
    std::memset(m_care, 0, sizeof m_care);
    const QByteArray name = m_types.Name(index);
    // A user's command adds nothing to the help of its fields.
    m_form.area->SetTable(m_types.Table(index), name, m_types.IsBuiltIn(index) ? name : QByteArray());
}

void SD_TrigObjWidget::ResetEditor()
{
    m_sd = true;
    m_command = true;
    m_form.raCmd->setChecked(true);
    m_form.raResp->setEnabled(false);
    m_form.bnData0_X->setChecked(true);
    FillCommandTypes();
    on_cbCmdType_currentIndexChanged(0);
}

void SD_TrigObjWidget::ApplyObjectState(int typeIndex)
{
    const SD_TrigObj &o = *m_object;
    // A disabled object, or one without responses, opens as a command whatever its entry holds.
    m_command = o.commandPlusResponse && o.enabled ? o.entry.command : true;
    m_sd = o.sd;
    m_form.raResp->setEnabled(o.commandPlusResponse);
    m_form.raCmd->setChecked(m_command);
    m_form.raResp->setChecked(!m_command);
    QToolButton *level = !o.entry.data0Used ? m_form.bnData0_X
                         : o.entry.data0High ? m_form.bnData0_1
                                             : m_form.bnData0_0;
    level->setChecked(true);
    FillCommandTypes();
    const int index = typeIndex >= 0 && typeIndex < m_types.Count() ? typeIndex : 0;
    {
        // With the signal blocked the type handler runs once, through the call below, which is
        // also needed when the index does not change and the box would emit nothing.
        const QSignalBlocker blocker(m_form.cbCmdType);
        m_form.cbCmdType->setCurrentIndex(index);
    }
    on_cbCmdType_currentIndexChanged(index);
}

void SD_TrigObjWidget::LoadFromObject()
{
    // This must come before the copies: it ends in the type handler, which zeroes m_value and
    // m_care.
    ApplyObjectState(m_object->entry.typeIndex);
    std::memcpy(m_value, m_object->entry.value, sizeof m_value);
    std::memcpy(m_care, m_object->entry.care, sizeof m_care);
    m_form.area->LoadPattern(m_value, m_care);
}

void SD_TrigObjWidget::StoreToObject()
{
    SDTrigObjEntry &e = m_object->entry;
    const int count = m_form.area->StorePattern(m_value, m_care);
    std::memcpy(e.value, m_value, sizeof m_value);
    std::memcpy(e.care, m_care, sizeof m_care);
    e.careBytes = count;
    // Low is stored as used without high; with "don't care" checked both flags are false.
    e.data0Used = !m_form.bnData0_X->isChecked();
    e.data0High = m_form.bnData0_1->isChecked();
    e.filterLayout = m_form.area->Table() == CommandFilterFields;
    e.sdNibble = m_sd;
    e.command = m_command;
    // An empty list has the current index -1, which is stored as 0.
    e.typeIndex = qMax(0, m_form.cbCmdType->currentIndex());
}

void SD_TrigObjWidget::on_CmdRespTypeChanged()
{
    bool command = m_form.raCmd->isChecked();
    if (!m_object->commandPlusResponse) {
        command = true;
        m_form.raCmd->setChecked(true);
    }
    m_form.raResp->setEnabled(m_object->commandPlusResponse);
    // A click on the button already checked also arrives here; returning keeps the fields as they
    // were entered.
    if (command == m_command)
        return;
    m_command = command;
    FillCommandTypes();
    on_cbCmdType_currentIndexChanged(0);
}

void SD_TrigObjWidget::on_bnSLOption_clicked()
{
    const int kept = m_form.cbCmdType->currentIndex();
    const bool builtIn = m_types.IsBuiltIn(kept);
    SD_UserDefCmdDlg dialog(UserCommandFile(), m_sd, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    FillCommandTypes();
    // Built-in types come first in the list, so their index survives the refill. A user's command
    // may have moved or gone, so the first type is chosen instead.
    const int index = builtIn ? kept : 0;
    {
        const QSignalBlocker blocker(m_form.cbCmdType);
        m_form.cbCmdType->setCurrentIndex(index);
    }
    on_cbCmdType_currentIndexChanged(index);
}
