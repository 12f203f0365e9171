/*
 * Maps the rows of EnvSettingTable() to editor widgets and to the settings file: the kind of a row
 * decides which widget is made, how its value is read and set, and whether the file holds it as
 * text or as an integer. CreateEditors has to run before LoadValues, SetDefaults and SaveValues,
 * because a missing editor is skipped when set and yields an empty value when read. LoadValues
 * also keeps what it read in the m_read members, and IsChanged compares the editors with those.
 */
#include "app/ui/vxnEnvSettingModel.h"

#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cSysEnv.h"
#include "app/ui/vxnEnvDirSelector.h"
#include "app/ui/vxnEnvSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontComboBox>
#include <QSpinBox>
#include <QTableView>

vxnEnvSettingModel::vxnEnvSettingModel(QObject *parent)
    : QAbstractTableModel(parent), m_editors(EnvSettingCount), m_readValues(EnvSettingCount, 0)
{
    // Without a document folder the path stays empty, and LoadValues and SaveValues then return
    // before opening anything.
    if (!documentFolder().isEmpty())
        m_settingsPath = EnvSettingsPath();
}

int vxnEnvSettingModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : EnvSettingCount;
}

int vxnEnvSettingModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant vxnEnvSettingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Answered before the orientation is looked at, so both headers get this font.
    if (role == Qt::FontRole)
        return QFont(QStringLiteral("Arial"), 10);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Property");
        if (section == 1)
            return tr("Value");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant vxnEnvSettingModel::data(const QModelIndex &index, int role) const
{
    // Column 1 has no data of its own; the editor placed over the cell shows the value.
    if (!index.isValid() || index.column() != 0 || role != Qt::DisplayRole || index.row() >= EnvSettingCount)
        return QVariant();
    // The labels are the file's keys as well; only the caption is translated.
    return QCoreApplication::translate("EnvSettingTable", EnvSettingTable().at(index.row()).label.toUtf8());
}

QWidget *vxnEnvSettingModel::Editor(int item) const
{
    // The entries are QPointers, so an editor that has been deleted with its view reads as null
    // here, as does an item out of range or one not created yet.
    return item >= 0 && item < m_editors.size() ? m_editors.at(item).data() : nullptr;
}

void vxnEnvSettingModel::CreateEditors(QTableView *view, QWidget *editorParent)
{
    const QVector<EnvSettingRow> &table = EnvSettingTable();
    for (int item = 0; item < EnvSettingCount; ++item) {
        const EnvSettingRow &row = table.at(item);
        QWidget *editor = nullptr;
        switch (row.kind) {
        case EnvKindCheckBox:
            editor = new QCheckBox(editorParent);
            break;
        case EnvKindSpinBox: {
            auto *spin = new QSpinBox(editorParent);
            spin->setRange(row.minimum, row.maximum);
            editor = spin;
            break;
        }
        case EnvKindChoice: {
            auto *list = new QComboBox(editorParent);
            for (const QString &choice : row.choices)
                list->addItem(QCoreApplication::translate("EnvSettingTable", choice.toUtf8()));
            editor = list;
            break;
        }
        case EnvKindFontName: {
            auto *fonts = new QFontComboBox(editorParent);
            fonts->setCurrentFont(editorParent->font());
            editor = fonts;
            break;
        }
        case EnvKindSlider: {
            auto *slider = new vxnEnvSlider(editorParent);
            slider->SetRange(row.minimum, row.maximum);
            // setRange emits valueChanged only when it has to move the value. With a range of -1
            // to 10 a new slider stays at 0, and without this call the label would remain blank.
            slider->UpdateSliderValue();
            editor = slider;
            break;
        }
        case EnvKindFolder: {
            auto *folder = new vxnEnvDirSelector(editorParent);
            folder->SetText(m_readFolder);
            editor = folder;
            break;
        }
        }
        editor->setFont(editorParent->font());
        m_editors[item] = editor;
        // The view takes ownership of the editor here and deletes it when the widget is replaced
        // or the view goes.
        view->setIndexWidget(index(item, 1), editor);
    }
}

QVariant vxnEnvSettingModel::EditorValue(int item) const
{
    QWidget *editor = Editor(item);
    if (!editor)
        return QVariant();
    // The casts are unchecked and rely on CreateEditors having made this very class for the kind;
    // a new kind needs a case here, in SetEditorValue and in CreateEditors.
    switch (EnvSettingTable().at(item).kind) {
    case EnvKindCheckBox:
        return static_cast<QCheckBox *>(editor)->isChecked() ? 1 : 0;
    case EnvKindSpinBox:
        return static_cast<QSpinBox *>(editor)->value();
    case EnvKindChoice:
        // A choice is handled by its position, not its translated text, so reordering the choices
        // of a row changes what a stored number selects.
        return static_cast<QComboBox *>(editor)->currentIndex();
    case EnvKindFontName:
        return static_cast<QFontComboBox *>(editor)->currentFont().family();
    case EnvKindSlider:
        return static_cast<vxnEnvSlider *>(editor)->Value();
    case EnvKindFolder:
        return static_cast<vxnEnvDirSelector *>(editor)->Text();
    }
    return QVariant();
}

void vxnEnvSettingModel::SetEditorValue(int item, const QVariant &value)
{
    QWidget *editor = Editor(item);
    if (!editor)
        return;
    switch (EnvSettingTable().at(item).kind) {
    case EnvKindCheckBox:
        static_cast<QCheckBox *>(editor)->setChecked(value.toInt() != 0);
        break;
    case EnvKindSpinBox:
        static_cast<QSpinBox *>(editor)->setValue(value.toInt());
        break;
    case EnvKindChoice:
        static_cast<QComboBox *>(editor)->setCurrentIndex(value.toInt());
        break;
    case EnvKindFontName:
        static_cast<QFontComboBox *>(editor)->setCurrentFont(QFont(value.toString()));
        break;
    case EnvKindSlider:
        static_cast<vxnEnvSlider *>(editor)->SetValue(value.toInt());
        break;
    case EnvKindFolder:
        static_cast<vxnEnvDirSelector *>(editor)->SetText(value.toString());
        break;
    }
}

void vxnEnvSettingModel::LoadValues()
{
    cSysEnv env;
    if (m_settingsPath.isEmpty() || env.OpenFile(m_settingsPath) != 0)
        return;
    const QVector<EnvSettingRow> &table = EnvSettingTable();
    for (int item = 0; item < EnvSettingCount; ++item) {
        const EnvSettingRow &row = table.at(item);
        if (row.kind == EnvKindFontName) {
            env.ReadString(row.label, m_readFont, QStringLiteral("Arial"));
            SetEditorValue(item, m_readFont);
        } else if (row.kind == EnvKindFolder) {
            env.ReadString(row.label, m_readFolder, DefaultWorkingDirectory());
            // A folder that is gone is replaced before it is remembered, so the row does not count
            // as changed.
            if (!QFileInfo(m_readFolder).isDir())
                m_readFolder = DefaultWorkingDirectory();
            SetEditorValue(item, m_readFolder);
        } else {
            qint32 value = row.defaultValue;
            env.ReadInt(row.label, value, row.defaultValue);
            // The number is kept as read, while the editor limits it to its range: 50 read for a
            // spin box of 1 to 10 shows as 10, and IsChanged then reports the row.
            m_readValues[item] = value;
            SetEditorValue(item, value);
        }
    }
}

// Touches the editors only; the remembered values stay, so IsChanged reports the rows whose
// default differs from what was read.
void vxnEnvSettingModel::SetDefaults()
{
    const QVector<EnvSettingRow> &table = EnvSettingTable();
    for (int item = 0; item < EnvSettingCount; ++item) {
        const EnvSettingRow &row = table.at(item);
        if (row.kind == EnvKindFontName)
            SetEditorValue(item, QStringLiteral("Arial"));
        else if (row.kind == EnvKindFolder)
            SetEditorValue(item, DefaultWorkingDirectory());
        else
            SetEditorValue(item, row.defaultValue);
    }
}

bool vxnEnvSettingModel::SaveValues()
{
    cSysEnv env;
    if (m_settingsPath.isEmpty() || env.OpenFile(m_settingsPath) != 0)
        return false;
    const QVector<EnvSettingRow> &table = EnvSettingTable();
    for (int item = 0; item < EnvSettingCount; ++item) {
        const EnvSettingRow &row = table.at(item);
        const QVariant value = EditorValue(item);
        if (row.kind == EnvKindFontName || row.kind == EnvKindFolder)
            env.WriteString(row.label, value.toString());
        else
            env.WriteInt(row.label, value.toInt());
    }
    // Follows the last write, so that the reload does not come between old and new values.
    ReloadEnvSettings();
    return true;
}

// Compares with the last LoadValues, also after SaveValues, which does not touch the remembered
// values.
bool vxnEnvSettingModel::IsChanged(int item) const
{
    if (item < 0 || item >= EnvSettingCount)
        return false;
    const EnvSettingKind kind = EnvSettingTable().at(item).kind;
    const QVariant value = EditorValue(item);
    if (kind == EnvKindFontName)
        return value.toString() != m_readFont;
    if (kind == EnvKindFolder)
        return value.toString() != m_readFolder;
    return value.toInt() != m_readValues.at(item);
}
