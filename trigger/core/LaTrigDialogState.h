#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

// The layouts the logic-analyzer trigger dialogs keep in the record's
// 128-byte dialog-state area (TrigRecord::ModeBytes). Page files bring these
// bytes back unchecked, so every reader takes them from any content: names
// without a NUL are cut at their field, units and indices are checked by the
// dialogs before use.
#pragma pack(push, 1)
struct TimeoutDialogState
{
    static constexpr int kNameSize = 32;
    qint64 value;
    qint64 timeNs;
    qint32 unit;
    char name[kNameSize];
    quint8 reserved[4];
};

struct WidthDialogState
{
    static constexpr int kNameSize = 32;
    qint64 value;
    qint64 t1Ns;
    qint64 t2Ns;
    qint32 t1Unit;
    qint32 t2Unit;
    qint32 condition;
    char name[kNameSize];
};
#pragma pack(pop)

static_assert(sizeof(TimeoutDialogState) == 56 && offsetof(TimeoutDialogState, name) == 20,
              "time-out dialog state layout");
static_assert(sizeof(WidthDialogState) == 68 && offsetof(WidthDialogState, name) == 36,
              "width dialog state layout");

namespace LaTrigDialogState {

constexpr int kSize = 128;

// The 32-byte name field: at most 31 Latin-1 characters, NUL-terminated,
// characters outside Latin-1 "?"; read back up to the first NUL or the end
// of the field.
void WriteName(char *field, int fieldSize, const QString &name);
QString ReadName(const char *field, int fieldSize);

// Copies a layout out of / into the area (the area's other bytes are kept).
template <typename T> T Read(const quint8 *area);
template <typename T> void Write(quint8 *area, const T &state);

} // namespace LaTrigDialogState

template <typename T> T LaTrigDialogState::Read(const quint8 *area)
{
    static_assert(sizeof(T) <= kSize, "dialog state beyond its area");
    T state;
    std::memcpy(&state, area, sizeof state);
    return state;
}

template <typename T> void LaTrigDialogState::Write(quint8 *area, const T &state)
{
    static_assert(sizeof(T) <= kSize, "dialog state beyond its area");
    std::memcpy(area, &state, sizeof state);
}
