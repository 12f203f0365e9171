#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QWidget;

// The editor of one trigger object as a single-trigger dialog hosts it: the
// object reads itself from a trigger record laid out as the trigger
// framework's (2,288 bytes; the object's selections at bytes 112-239, its
// entry at an offset of its kind) or writes itself into one, and owns the
// editor widget the dialog shows. The trigger families come above the
// protocol widgets: each registers an adapter over its trigger object here,
// by the trigger kind of the device block (21 eSPI, 23 SVID).
class SingleTrigEditor
{
public:
    virtual ~SingleTrigEditor() = default;

    // save: the object into `record`; otherwise `record` into the object.
    virtual void Exchange(bool save, quint8 *record) = 0;
    // The editor back to its defaults.
    virtual void Reset() = 0;
    // The editor shows the object's current values.
    virtual void RefreshEditor() = 0;
    // The editor widget; the hosting dialog takes it into its frame and
    // deletes it with itself, after the editor.
    virtual QWidget *Widget() = 0;
};

namespace SingleTrigEditors {
using Factory = std::function<std::unique_ptr<SingleTrigEditor>()>;

// Replaces the factory of `kind`; an empty one takes the editor away again.
void Register(int kind, Factory factory);
bool IsRegistered(int kind);
// Null while no factory of `kind` is registered.
std::unique_ptr<SingleTrigEditor> Create(int kind);
} // namespace SingleTrigEditors
