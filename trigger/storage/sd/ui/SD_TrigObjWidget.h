#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"
#include "trigger/storage/sd/ui/SDFrameForm.h"
#include "trigger/storage/sd/ui/SDFrameTypeList.h"

#include <QWidget>

class SD_TrigObj;

// The editor of one SD / eMMC event object in the clause trigger's tab
// area: command or response ("Response" only in "CMD + RESP"), the type
// (the built-in SD or eMMC entries, then the user's named commands), the
// frame's fields, and the DATA0 condition (don't care, low, high). Leaving
// a field, and every save, writes the frame pattern into the object.
class SD_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit SD_TrigObjWidget(SD_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override { ResetEditor(); }
    void StoreToObject() override;
    void LoadFromObject() override;

    void ResetEditor();
    // The object's protocol, kind and DATA0 condition into the controls and
    // the type list, then the type `typeIndex` (the first when it is past
    // the list) with its layout's presets.
    void ApplyObjectState(int typeIndex);

    // The user command file of the editor's family in the working folder.
    QString UserCommandFile() const;

    const SDFrameForm &Form() const { return m_form; }
    const SDFrameTypeList &Types() const { return m_types; }
    bool IsSD() const { return m_sd; }
    bool IsCommand() const { return m_command; }

public slots:
    void on_cbCmdType_currentIndexChanged(int index);
    void on_CmdRespTypeChanged();
    void on_bnSLOption_clicked();

private:
    void FillCommandTypes();

    SD_TrigObj *m_object;
    SDFrameForm m_form;
    SDFrameTypeList m_types;
    bool m_sd = true;
    bool m_command = true;
    quint8 m_value[17] = {};
    quint8 m_care[17] = {};
};
