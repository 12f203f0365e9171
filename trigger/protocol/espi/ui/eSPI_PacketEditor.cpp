#include "trigger/protocol/espi/ui/eSPI_PacketEditor.h"

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/espi/core/ESPITriggerLayout.h"
#include "trigger/protocol/espi/ui/eSPI_TrigObj.h"

#include <QPointer>
#include <QWidget>

eSPI_PacketEditor::eSPI_PacketEditor() : m_object(std::make_unique<eSPI_TrigObj>(0, 0)) {}

// The dialog deletes the frame that holds the widget after this editor: the
// object's own deletion of its editor comes first.
eSPI_PacketEditor::~eSPI_PacketEditor() = default;

void eSPI_PacketEditor::Exchange(bool save, quint8 *record)
{
    if (record)
        m_object->Exchange(save, *reinterpret_cast<TrigRecord *>(record));
}

void eSPI_PacketEditor::Reset()
{
    m_object->Reset();
}

void eSPI_PacketEditor::RefreshEditor()
{
    m_object->RefreshEditor();
}

QWidget *eSPI_PacketEditor::Widget()
{
    return m_object->editor;
}

void eSPI_PacketEditor::Register()
{
    SingleTrigEditors::Register(ESPITriggerLayout::kTriggerType,
                                [] { return std::unique_ptr<SingleTrigEditor>(new eSPI_PacketEditor); });
}
