#pragma once

#include "protocol/ui/SingleTrigEditor.h"

#include <memory>

class SVID_TrigObj;

// The SVID object as the single-trigger dialog of the SVID module hosts it
// (trigger kind 23): event object 0 over the dialog's scratch record, its
// AUX row hidden and both line options off (the dialog never sets them).
class SVID_SingleTrigEditor : public SingleTrigEditor
{
public:
    SVID_SingleTrigEditor();
    ~SVID_SingleTrigEditor() override;

    void Exchange(bool save, quint8 *record) override;
    void Reset() override;
    void RefreshEditor() override;
    QWidget *Widget() override;

    SVID_TrigObj *Object() const { return m_object.get(); }

    // Registers the editor for kind 23.
    static void Register();

private:
    std::unique_ptr<SVID_TrigObj> m_object;
};
