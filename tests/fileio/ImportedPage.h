#pragma once

// Opens a page file as the main window opens an LA page, without widgets:
// the header, then the LA page body into a model, a controller, the cursor
// block and the measurement report.

#include "FakeLaCapturePage.h"

#include "decode/core/LaMeasReport.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/core/LaPageBody.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/vXDataStream.h"

#include <QFile>

struct ImportedPage
{
    ImportedPage() : model(false, 64, 2), capture(&page)
    {
        model.labels.SetDefaultHeightSource([] { return 30; });
        parts.model = &model;
        parts.capture = &capture;
        parts.measurements = &measurements;
    }

    // False with error when the file is not an LA page that opens.
    bool Open(const QString &path, QString *error)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = file.errorString();
            return false;
        }
        vXDataStream in(&file);
        PageFileHeaderReader reader;
        if (!reader.Read(in)) {
            *error = reader.errorString();
            return false;
        }
        header = reader.header();
        if (header.pageKind != PageKindLogicAnalyzer) {
            *error = QStringLiteral("page kind %1").arg(header.pageKind);
            return false;
        }
        LaPageBody::LoadOptions options;
        options.hooks.decoder = [](int) -> DecoderSettingsSource * { return nullptr; };
        if (!LaPageBody::Read(in, parts, options, &dateTag, error))
            return false;
        atEnd = in.atEnd();
        return true;
    }

    FakeLaCapturePage page;
    WaveformAreaModel model;
    KDN_LaCapture capture;
    LaMeasReport measurements;
    LaPageBody::Parts parts;
    PageFileHeader header;
    qint64 dateTag = 0;
    bool atEnd = false; // nothing follows the body
};
