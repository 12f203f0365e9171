/*
 * Keeps a process-wide map from trigger kind to editor factory; Create runs the factory and hands
 * the new editor to the caller.
 */
#include "protocol/ui/SingleTrigEditor.h"

#include <QHash>

namespace {
QHash<int, SingleTrigEditors::Factory> &RegisteredSingleTrigEditors()
{
    // Built on first use, so registration during static initialisation of other sources finds it
    // ready.
    static QHash<int, SingleTrigEditors::Factory> factories;
    return factories;
}
} // namespace

namespace SingleTrigEditors {
void Register(int kind, Factory factory)
{
    if (factory)
        RegisteredSingleTrigEditors().insert(kind, std::move(factory));
    else
        RegisteredSingleTrigEditors().remove(kind);
}

bool IsRegistered(int kind)
{
    return RegisteredSingleTrigEditors().contains(kind);
}

std::unique_ptr<SingleTrigEditor> Create(int kind)
{
    const auto found = RegisteredSingleTrigEditors().constFind(kind);
    return found == RegisteredSingleTrigEditors().constEnd() ? nullptr : (*found)();
}
} // namespace SingleTrigEditors
