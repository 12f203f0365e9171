#pragma once

// The settings of our VISA library and of the maker's library stand-in: a
// text file named by the environment variable LUMIDEX_VISA_SETTINGS.
//
//   # the instruments that "USB?*INSTR", "?*INSTR" and "ASRL%d::INSTR" find,
//   # in this order: resource name = loopback address:port
//   [resources]
//   USB0::0x0699::0x0368::C010101::INSTR = 127.0.0.1:40100
//   ASRL3::INSTR = 127.0.0.1:40101
//   # the port of "TCPIP::a.b.c.d::..." and "VICP::a.b.c.d::INSTR" (5025
//   # without one), for every address or for one
//   [tcpip]
//   port = 40100
//   127.0.0.2 = 40102
//   # the maker's scope, and the refusal of its library to open (viErrCode)
//   [maker]
//   scope = 127.0.0.1:40103
//   refuse = 7
//
// Blank lines and lines starting with '#' are skipped. A line that does not
// read is skipped and reported in errors(); the rest still holds. Without
// the variable (or with an empty file) nothing is found.

#include <cstdint>
#include <string>
#include <vector>

namespace visaio {

struct Endpoint
{
    std::string host; // dotted IPv4
    int port = 0;
};

class ResourceTable
{
public:
    static constexpr int DefaultPort = 5025;
    static const char *EnvironmentVariable() { return "LUMIDEX_VISA_SETTINGS"; }

    // The table of the file the environment names (empty without one).
    static ResourceTable FromEnvironment();
    static ResourceTable FromFile(const std::string &path);
    static ResourceTable FromText(const std::string &text);

    struct Entry
    {
        std::string name;
        Endpoint endpoint;
    };
    const std::vector<Entry> &entries() const { return m_entries; }
    // The entry of a resource name (case-insensitive), or none.
    const Entry *Find(const std::string &name) const;
    // The port for a network address.
    int PortFor(const std::string &host) const;

    bool HasMakerScope() const { return !m_maker.host.empty(); }
    const Endpoint &MakerScope() const { return m_maker; }
    int MakerRefusal() const { return m_makerRefusal; }

    // One message per line that did not read ("line 3: ...").
    const std::vector<std::string> &errors() const { return m_errors; }

private:
    std::vector<Entry> m_entries;
    std::vector<std::pair<std::string, int>> m_hostPorts;
    int m_port = DefaultPort;
    Endpoint m_maker;
    int m_makerRefusal = 0;
    std::vector<std::string> m_errors;
};

// A dotted IPv4 address of four decimal octets 0-255; false with a message
// for anything else (an octet above 255 is refused, never wrapped).
bool ParseIpv4(const std::string &text, std::string *error);
// "a.b.c.d:port" with a loopback address (127.x.x.x) and a port 1-65535.
bool ParseLoopbackEndpoint(const std::string &text, Endpoint *endpoint, std::string *error);

// The endpoint of a resource name: an entry of the table, or
// "TCPIP[n]::a.b.c.d::inst0::INSTR", "TCPIP[n]::a.b.c.d::INSTR",
// "VICP[n]::a.b.c.d::INSTR" with the table's port. False with a message for
// a name of neither kind or a bad address.
bool ResolveResource(const ResourceTable &table, const std::string &name, Endpoint *endpoint, std::string *error);

// A VISA search expression against a resource name, case-insensitively:
// '?' is any one character, '*' any number of the character (or '?')
// before it, so "?*" is any text; other characters stand for themselves.
bool MatchesExpression(const std::string &expression, const std::string &name);

} // namespace visaio
