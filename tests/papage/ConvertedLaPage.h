#pragma once

// A PA page's conversion read back as the LA page reads a converted body:
// the LA page's parts over a capture page double.

#include "FakeLaCapturePage.h"
#include "decode/core/LaMeasReport.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/core/LaPageBody.h"
#include "papage/ui/PASubWindow.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/vXDataStream.h"

#include <QByteArray>
#include <QString>

struct ConvertedLaPage
{
    FakeLaCapturePage host;
    KDN_LaCapture capture{&host};
    LaMeasReport measurements;
    WaveformAreaModel la{false, 64, 2};
    LaPageBody::Parts parts;
    qint64 tag = 0;
    QString error;

    // The page's converted body written and read; false with `error`.
    bool ReadFrom(PASubWindow *page)
    {
        QByteArray body;
        {
            vXDataStream out(&body, QIODevice::WriteOnly);
            if (!page->WriteConvertedLaBody(out, &error) || !out.Finish())
                return false;
        }
        parts.model = &la;
        parts.capture = &capture;
        parts.measurements = &measurements;
        vXDataStream in(&body, QIODevice::ReadOnly);
        LaPageBody::LoadOptions options;
        options.converted = true;
        return LaPageBody::Read(in, parts, options, &tag, &error);
    }
};
