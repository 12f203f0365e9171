#pragma once

#include "waveform/core/DecoderSettingsBlock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

struct LA_DECODE_PARAM;

// A decoder parameter block as the label save files keep it: the raw block
// of the build that saved it (1952 bytes in the x86-64 build, 1896 in the
// 32-bit build). Host addresses mean nothing in a file, and the other build
// reads the same file, so every pointer field is written as 0 and a reader
// takes back only the settings fields, by the layout that the block's size
// names.
class LaDecodeParamFile
{
    Q_DECLARE_TR_FUNCTIONS(LaDecodeParamFile)
public:
    // The block of this build with its pointer fields 0.
    static QByteArray ForFile(const LA_DECODE_PARAM &param);

    // The settings of a block of either build's size. False, with error, for
    // another size or a channel map that names no channels (count outside
    // 0..256, channels outside -1..127).
    static bool SettingsFromFile(const QByteArray &block, DecoderSettingsBlock &settings, QString *error);
};
