// storagefields <list> <entry index or name> [value texts...]
//
// Prints one entry of a storage command or response list as the trigger
// editors lay it out: every leaf field (cell position, frame bits, label,
// caption and its span, preset, base, flags, menu size) and the pattern
// that the presets, or the value texts given in field order ("-" keeps a
// preset), build. An index outside a command list, or a name the list does
// not hold, is a user's command and takes the list's user command table.

#include "protocol/storage/fieldtables/SDFrameFields.h"
#include "protocol/storage/fieldtables/StorageFieldWalk.h"
#include "protocol/storage/fieldtables/UhsSdFieldTables.h"

#include <QByteArray>
#include <QVector>

#include <cstdio>
#include <cstring>

namespace {

enum class IndexRule
{
    InList,
    SdTran
};

struct FieldList
{
    const char *name;
    const SDFrameTableRef *entries;
    const SDFrameFieldEntry *userTable; // null: the list takes no user names
    // SD-TRAN: an index outside the list is a user command too; the
    // SD-TRAN editor's own rule decides.
    IndexRule indexRule;
    bool response;
};

const FieldList kLists[] = {
    {"sd-cmd", SdCommandTables, UserCommandFields, IndexRule::InList, false},
    {"sd-resp", SdResponseTables, nullptr, IndexRule::InList, true},
    {"mmc-cmd", MmcCommandTables, UserCommandFields, IndexRule::InList, false},
    {"mmc-resp", MmcResponseTables, nullptr, IndexRule::InList, true},
    {"uhs-cmd", UhsSdCommandTables, UhsUserCommandFields, IndexRule::SdTran, false},
    {"uhs-resp", UhsSdResponseTables, UhsUserCommandFields, IndexRule::SdTran, true},
};

int Usage()
{
    std::fprintf(stderr, "usage: storagefields <list> <entry index or name> [value texts...]\nlists:");
    for (const FieldList &l : kLists)
        std::fprintf(stderr, " %s", l.name);
    std::fprintf(stderr, "\n");
    return 2;
}

QByteArray OneLine(const char *text)
{
    return QByteArray(text ? text : "").replace('\n', ' ');
}

QByteArray Bytes(const uint8_t *bytes, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += (i ? " " : "") + QByteArray::number(bytes[i], 16).rightJustified(2, '0').toUpper();
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return Usage();
    const FieldList *list = nullptr;
    for (const FieldList &l : kLists) {
        if (std::strcmp(l.name, argv[1]) == 0)
            list = &l;
    }
    if (!list)
        return Usage();

    int count = 0;
    while (list->entries[count].name)
        ++count;
    const QByteArray wanted = argv[2];
    bool isIndex = false;
    const int index = wanted.toInt(&isIndex);
    const SDFrameTableRef *entry = nullptr;
    if (isIndex && index >= 0 && index < count)
        entry = &list->entries[index];
    for (int i = 0; !isIndex && i < count; ++i) {
        if (wanted == list->entries[i].name)
            entry = &list->entries[i];
    }
    const char *entryName = entry ? entry->name : argv[2];
    const SDFrameFieldEntry *table = entry ? entry->table : list->userTable;
    if (isIndex && list->indexRule == IndexRule::SdTran)
        table = UhsSdTableAt(list->response, index);
    if (!table) {
        std::fprintf(stderr, "storagefields: %s has no entry \"%s\" (%d entries)\n", list->name, argv[2],
                     count);
        return 1;
    }

    const StorageFieldWalk walk = WalkFields(table);
    std::printf("%s %s: \"%s\"%s, %d bits from bit %d, %d fields\n", list->name, argv[2], entryName,
                entry ? "" : " (user command)", walk.length, walk.topBit, int(walk.leaves.size()));
    std::printf("%4s %-10s %-28s %-24s %-10s %4s %-8s %s\n", "cell", "bits", "label", "caption", "preset",
                "base", "flags", "menu");
    QVector<QByteArray> texts = FieldPresetTexts(walk, entryName);
    for (int i = 0; i < walk.leaves.size(); ++i) {
        const StorageFieldLeaf &leaf = walk.leaves[i];
        const int span = FieldCaptionSpan(walk, i);
        const QByteArray caption =
            leaf.row->shortLabel ? QByteArray(leaf.row->shortLabel) + '(' + QByteArray::number(span) + ')'
                                 : QByteArray("~");
        std::printf("%4d %-10s %-28s %-24s %-10s %4d %#-8x %d\n", leaf.position,
                    LeafBitsText(walk, leaf).constData(), OneLine(leaf.row->label).constData(),
                    caption.constData(), texts[i].constData(), FieldBase(leaf), unsigned(leaf.row->flags),
                    int(FieldMenuTexts(leaf).size()));
    }

    for (int a = 3; a < argc; ++a) {
        const int field = a - 3;
        if (field >= texts.size()) {
            std::fprintf(stderr, "storagefields: %d value texts for %d fields\n", argc - 3,
                         int(texts.size()));
            return 1;
        }
        if (std::strcmp(argv[a], "-") != 0)
            texts[field] = argv[a];
    }
    StorageTriggerPattern pattern;
    QString error;
    if (!BuildFieldPattern(walk, texts, &pattern, &error)) {
        std::fprintf(stderr, "storagefields: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const int shown = walk.length > 48 ? StorageTriggerPattern::kBytes : 6;
    std::printf("value %s\nmask  %s\nlength %d%s\n", Bytes(pattern.value, shown).constData(),
                Bytes(pattern.mask, shown).constData(), pattern.length,
                pattern.filterTable ? ", filter table" : "");
    return 0;
}
