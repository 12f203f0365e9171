// The maker's instrument library stand-in (VxVisaEntryPoints.h): one
// process-wide connection to the scope the VISA settings file names in its
// [maker] section, over our VISA library's socket session.

#include "vxvisa/VxVisaEntryPoints.h"

#include "visa/io/ResourceTable.h"
#include "visa/io/ScpiSession.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#define LUMIDEX_VXVISA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Replies of the maker's scopes are short texts or one waveform block; the
// waveform of the deepest model arrives within this.
constexpr int kMakerTimeoutMs = 10000;

// One session and one error code serve all five entry points. Each takes the lock for its whole
// call, so calls cannot interleave on the socket, but another thread's viWrite can still come
// between a viWrite and its viRead.
struct MakerLibrary
{
    std::mutex lock;
    visaio::ScpiSession session;
    // A successful open or read clears this; a successful viWrite leaves the earlier code
    // standing.
    int error = VXVISA_ERR_NONE;
};

MakerLibrary &maker()
{
    static MakerLibrary library;
    return library;
}

// Reads until the current message has ended, keeping at most room bytes.
ViStatus readToEnd(visaio::ScpiSession &session, unsigned char *out, size_t room, size_t *kept)
{
    *kept = 0;
    std::vector<unsigned char> sink;
    for (;;) {
        size_t got = 0;
        ViStatus status;
        // Once the room is used up, the rest goes to the sink, so that the next viRead does not
        // start in the tail of this reply. With room for 100 bytes and 250 still to come, 100 are
        // kept and 150 dropped.
        if (*kept < room) {
            status = session.Read(out + *kept, room - *kept, &got);
            *kept += got;
        } else {
            sink.resize(65536);
            status = session.Read(sink.data(), sink.size(), &got);
        }
        // This status means the count was filled before the message ended. Every other one, end or
        // failure, stops the loop and goes to the caller.
        if (status != VI_SUCCESS_MAX_CNT)
            return status;
    }
}

// Gives viRead its result for a failed read. A lost connection closes the session, so later reads
// and writes return -1 until viOpenRM succeeds; other failures return 0 and leave it open.
int failWith(MakerLibrary &library, ViStatus status)
{
    if (status == VI_ERROR_CONN_LOST) {
        library.error = VXVISA_ERR_LOST;
        library.session.Close();
        return -1;
    }
    library.error = VXVISA_ERR_NO_SCOPE;
    return 0;
}

} // namespace

LUMIDEX_VXVISA_EXPORT int viOpenRM(int)
{
    MakerLibrary &library = maker();
    std::lock_guard<std::mutex> guard(library.lock);
    library.session.Close();
    const visaio::ResourceTable table = visaio::ResourceTable::FromEnvironment();
    // Errors in the settings are only printed; they do not fail the open by themselves.
    for (const std::string &error : table.errors())
        std::fprintf(stderr, "%s: %s\n", visaio::ResourceTable::EnvironmentVariable(), error.c_str());
    // The refusal value becomes the viErrCode value unchanged, and no connection is tried.
    if (table.MakerRefusal() != 0) {
        library.error = table.MakerRefusal();
        return 0;
    }
    if (!table.HasMakerScope() || library.session.Connect(table.MakerScope()) != VI_SUCCESS) {
        library.error = VXVISA_ERR_NO_SCOPE;
        return 0;
    }
    library.session.SetTimeout(kMakerTimeoutMs);
    library.error = VXVISA_ERR_NONE;
    return 1;
}

LUMIDEX_VXVISA_EXPORT void viCloseRM()
{
    MakerLibrary &library = maker();
    std::lock_guard<std::mutex> guard(library.lock);
    library.session.Close();
}

LUMIDEX_VXVISA_EXPORT int viWrite(const char *command)
{
    MakerLibrary &library = maker();
    std::lock_guard<std::mutex> guard(library.lock);
    if (!command || !library.session.IsOpen()) {
        library.error = VXVISA_ERR_LOST;
        return -1;
    }
    size_t written = 0;
    const ViStatus status =
        library.session.Write(reinterpret_cast<const unsigned char *>(command), std::strlen(command), &written);
    if (status != VI_SUCCESS) {
        library.error = VXVISA_ERR_LOST;
        return -1;
    }
    return 0;
}

LUMIDEX_VXVISA_EXPORT int viRead(char *buffer, int size)
{
    MakerLibrary &library = maker();
    std::lock_guard<std::mutex> guard(library.lock);
    if (!buffer || size <= 0 || !library.session.IsOpen()) {
        library.error = VXVISA_ERR_LOST;
        return -1;
    }
    visaio::ScpiSession &session = library.session;
    unsigned char head[12];
    size_t got = 0;
    // The first byte is read alone, because it decides between a block and a text before the
    // caller's buffer is touched.
    ViStatus status = session.Read(head, 1, &got);
    if (got == 0)
        return failWith(library, status);
    if (head[0] == '#' && status == VI_SUCCESS_MAX_CNT) {
        status = session.Read(head + 1, 1, &got);
        if (got == 0)
            return failWith(library, status);
        const int digits = head[1] - '0';
        // In "#3500" the digit 3 announces three length digits, giving 500 data bytes. With at
        // most nine digits, head needs 11 bytes and the length fits an int.
        if (digits >= 1 && digits <= 9 && status == VI_SUCCESS_MAX_CNT) {
            status = session.Read(head + 2, size_t(digits), &got);
            if (got != size_t(digits))
                return failWith(library, status);
            long long length = 0;
            for (int i = 0; i < digits; ++i)
                length = length * 10 + (head[2 + i] - '0');
            // The block's data, then what is left of the message.
            size_t kept = 0;
            // Limiting the room to the block's length sends a line end after the data to the sink.
            // For "#15hello\n" and a large buffer, 5 bytes are kept.
            status = readToEnd(session, reinterpret_cast<unsigned char *>(buffer),
                               size_t(std::min<long long>(length, size)), &kept);
            if (status < VI_SUCCESS && kept == 0)
                return failWith(library, status);
            library.error = VXVISA_ERR_NONE;
            return int(kept);
        }
        // Not a definite-length block: a text that starts with '#'.
        std::memcpy(buffer, head, size_t(std::min(size, 2)));
        got = size_t(std::min(size, 2));
    } else {
        buffer[0] = char(head[0]);
        got = 1;
    }
    size_t kept = got;
    if (status == VI_SUCCESS_MAX_CNT) {
        size_t more = 0;
        status = readToEnd(session, reinterpret_cast<unsigned char *>(buffer) + got, size_t(size) - got, &more);
        kept += more;
        if (status < VI_SUCCESS) {
            failWith(library, status);
            if (status == VI_ERROR_CONN_LOST)
                return -1;
            return 0; // a reply cut off by the time-out is no reply
        }
    }
    // "1.5\r\n" becomes 3 bytes. A bare line end gives 0 like a time-out, but with viErrCode at 0.
    while (kept > 0 && (buffer[kept - 1] == '\n' || buffer[kept - 1] == '\r'))
        --kept;
    if (kept < size_t(size))
        buffer[kept] = 0;
    library.error = VXVISA_ERR_NONE;
    return int(kept);
}

LUMIDEX_VXVISA_EXPORT int viErrCode()
{
    MakerLibrary &library = maker();
    std::lock_guard<std::mutex> guard(library.lock);
    return library.error;
}
