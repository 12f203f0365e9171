/*
 * Adapts one SVID event object to the single-trigger dialog's interface. The dialog's raw bytes
 * pass through a local TrigRecord on their way to or from the object, which owns the editing logic
 * and supplies the widget. Register() must run before the dialog can find this editor by its
 * trigger kind.
 */
#include "trigger/protocol/svid/ui/SVID_SingleTrigEditor.h"

#include "trigger/protocol/svid/core/SVIDTriggerLayout.h"
#include "trigger/protocol/svid/ui/SVID_TrigObj.h"
#include "trigger/protocol/svid/ui/SVID_TrigObjWidget.h"

#include <cstring>

namespace {
constexpr int kSvidTriggerKind = SVIDTriggerLayout::kTriggerType;
}

SVID_SingleTrigEditor::SVID_SingleTrigEditor() : m_object(new SVID_TrigObj(0, 0))
{
    m_object->HideAuxOption();
}

// The object deletes its editor, wherever the host placed it.
SVID_SingleTrigEditor::~SVID_SingleTrigEditor() = default;

void SVID_SingleTrigEditor::Exchange(bool save, quint8 *record)
{
    if (!record)
        return;
    // The host's bytes need not be aligned as a record is.
    TrigRecord scratch;
    std::memcpy(&scratch, record, sizeof scratch);
    m_object->Exchange(save, scratch);
    // A load leaves the host's bytes alone. On a save, whatever the object did not write goes back
    // unchanged, because scratch began as a copy.
    if (save)
        std::memcpy(record, &scratch, sizeof scratch);
}

void SVID_SingleTrigEditor::Reset()
{
    m_object->Reset();
}

void SVID_SingleTrigEditor::RefreshEditor()
{
    m_object->RefreshEditor();
}

QWidget *SVID_SingleTrigEditor::Widget()
{
    return m_object->Editor();
}

void SVID_SingleTrigEditor::Register()
{
    SingleTrigEditors::Register(kSvidTriggerKind,
                                [] { return std::unique_ptr<SingleTrigEditor>(new SVID_SingleTrigEditor); });
}
