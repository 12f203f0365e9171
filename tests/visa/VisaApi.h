#pragma once

// The tests' handle on our VISA library: loaded through the library-name
// map as a driver loads it, every entry point resolved.

#include "visa/core/VisaDefs.h"
#include "visa/core/VisaLibraryNames.h"

#include <QByteArray>
#include <QLibrary>

struct VisaApi
{
    QLibrary library;
    ViOpenDefaultRMFn openDefaultRM = nullptr;
    ViFindRsrcFn findRsrc = nullptr;
    ViFindNextFn findNext = nullptr;
    ViOpenFn open = nullptr;
    ViCloseFn close = nullptr;
    ViSetAttributeFn setAttribute = nullptr;
    ViGetAttributeFn getAttribute = nullptr;
    ViReadFn read = nullptr;
    ViWriteFn write = nullptr;
    ViPrintfFn printf = nullptr;
    ViScanfFn scanf = nullptr;
    ViQueryfFn queryf = nullptr;
    ViClearFn clear = nullptr;
    ViStatusDescFn statusDesc = nullptr;

    bool Load()
    {
        library.setFileName(visa::LibraryFileFor(visa::GenericLibraryName()));
        if (!library.load())
            return false;
        auto resolve = [this](auto &pointer, const char *name) {
            pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(library.resolve(name));
            return pointer != nullptr;
        };
        return resolve(openDefaultRM, "viOpenDefaultRM") && resolve(findRsrc, "viFindRsrc")
               && resolve(findNext, "viFindNext") && resolve(open, "viOpen") && resolve(close, "viClose")
               && resolve(setAttribute, "viSetAttribute") && resolve(getAttribute, "viGetAttribute")
               && resolve(read, "viRead") && resolve(write, "viWrite") && resolve(printf, "viPrintf")
               && resolve(scanf, "viScanf") && resolve(queryf, "viQueryf") && resolve(clear, "viClear")
               && resolve(statusDesc, "viStatusDesc");
    }

    ViStatus Send(ViSession instrument, const QByteArray &command)
    {
        ViUInt32 count = 0;
        return write(instrument, reinterpret_cast<ViConstBuf>(command.constData()), ViUInt32(command.size()), &count);
    }

    // One viRead of at most max bytes; the bytes into *bytes.
    ViStatus Receive(ViSession instrument, int max, QByteArray *bytes)
    {
        bytes->resize(max);
        ViUInt32 count = 0;
        const ViStatus status = read(instrument, reinterpret_cast<ViBuf>(bytes->data()), ViUInt32(max), &count);
        bytes->resize(int(count));
        return status;
    }
};
