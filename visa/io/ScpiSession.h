#pragma once

// One connection to an instrument over a raw SCPI socket, and the message
// ends of what it answers: a reply ends at its '\n'; a definite-length block
// ("#", a digit count 1-9, that many digits giving the length L, L bytes)
// ends after its bytes and the '\n' that follows them. Each write is one
// message: a '\n' is added when the command does not end with one. Writing
// a new command drops what is left of a reply the caller stopped reading.
// The socket is read in large pieces into the session's buffer.

#include "visa/core/VisaDefs.h"
#include "visa/io/ResourceTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace visaio {

class ScpiSession
{
public:
    // viOpen's bound on the connection attempt.
    static constexpr int ConnectTimeoutMs = 2000;
    // VISA's default I/O time-out.
    static constexpr int DefaultTimeoutMs = 2000;

    ScpiSession() = default;
    ~ScpiSession();
    ScpiSession(const ScpiSession &) = delete;
    ScpiSession &operator=(const ScpiSession &) = delete;

    // VI_SUCCESS, VI_ERROR_RSRC_NFOUND (refused) or VI_ERROR_TMO (no answer
    // within timeoutMs).
    ViStatus Connect(const Endpoint &endpoint, int timeoutMs = ConnectTimeoutMs);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int Timeout() const { return m_timeoutMs; }

    // VI_SUCCESS with *written = count, or VI_ERROR_CONN_LOST / VI_ERROR_TMO.
    ViStatus Write(const unsigned char *data, size_t count, size_t *written);
    // Reads at most count bytes of the current message: VI_SUCCESS when the
    // message ended (its end included), VI_SUCCESS_MAX_CNT when count bytes
    // came first, VI_ERROR_TMO or VI_ERROR_CONN_LOST otherwise; *returned
    // holds the bytes read in every case.
    ViStatus Read(unsigned char *data, size_t count, size_t *returned);
    // Drops everything received and not read, and the rest of the current
    // message (viClear).
    void Clear();

private:
    enum class Phase { Start, Hash, Digits, Data, AfterData, Text };
    // Moves bytes of the current message from the buffer to out (at most
    // room); true when the message ended among them.
    bool Take(unsigned char *out, size_t room, size_t *taken);
    // Waits for bytes up to the deadline (ms since the epoch of steady
    // clock); VI_SUCCESS when some arrived.
    ViStatus Fill(int64_t deadline, unsigned char *direct, size_t directRoom, size_t *directGot);
    size_t Buffered() const { return m_end - m_begin; }
    void SkipRest();

    int m_fd = -1;
    int m_timeoutMs = DefaultTimeoutMs;
    std::vector<unsigned char> m_buffer;
    size_t m_begin = 0;
    size_t m_end = 0;
    Phase m_phase = Phase::Start;
    int m_digitsLeft = 0;
    uint64_t m_length = 0;
    uint64_t m_dataLeft = 0;
    bool m_midMessage = false;
    bool m_skipping = false;
};

} // namespace visaio
