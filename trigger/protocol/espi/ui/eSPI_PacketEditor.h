#pragma once

#include "protocol/ui/SingleTrigEditor.h"

#include <memory>

class eSPI_TrigObj;

// The eSPI settings page's packet trigger ("eSPI Packet"): one eSPI event
// object (0, 0) and its editor, over the scratch record the single-trigger
// dialog trades (the entry at 364, the choices and set flag in 112-239).
class eSPI_PacketEditor : public SingleTrigEditor
{
public:
    eSPI_PacketEditor();
    ~eSPI_PacketEditor() override;

    void Exchange(bool save, quint8 *record) override;
    void Reset() override;
    void RefreshEditor() override;
    // The dialog takes the widget into its frame; the object keeps it and
    // deletes it with itself.
    QWidget *Widget() override;

    eSPI_TrigObj *Object() const { return m_object.get(); }

    // Registers the editor for trigger kind 21.
    static void Register();

private:
    std::unique_ptr<eSPI_TrigObj> m_object;
};
