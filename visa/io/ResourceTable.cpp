#include "visa/io/ResourceTable.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace visaio {

namespace {

std::string trimmed(const std::string &text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(start, end - start);
}

std::string lowered(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool parseDecimal(const std::string &text, long long maximum, long long *value)
{
    if (text.empty() || text.size() > 12)
        return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > maximum)
        return false;
    *value = v;
    return true;
}

std::vector<std::string> splitText(const std::string &text, const std::string &separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

} // namespace

bool ParseIpv4(const std::string &text, std::string *error)
{
    const std::vector<std::string> parts = splitText(text, ".");
    if (parts.size() != 4) {
        *error = "\"" + text + "\" is no IPv4 address (four numbers joined by '.')";
        return false;
    }
    for (const std::string &part : parts) {
        long long octet = 0;
        if (!parseDecimal(part, 1LL << 40, &octet)) {
            *error = "\"" + text + "\" is no IPv4 address (four numbers joined by '.')";
            return false;
        }
        if (octet > 255) {
            *error = "the address " + text + " has the part " + part + ", which is outside 0-255";
            return false;
        }
    }
    return true;
}

bool ParseLoopbackEndpoint(const std::string &text, Endpoint *endpoint, std::string *error)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        *error = "\"" + text + "\" is no address:port";
        return false;
    }
    const std::string host = trimmed(text.substr(0, colon));
    long long port = 0;
    if (!ParseIpv4(host, error))
        return false;
    if (host.compare(0, 4, "127.") != 0) {
        *error = "\"" + host + "\" is no loopback address (127.x.x.x)";
        return false;
    }
    if (!parseDecimal(trimmed(text.substr(colon + 1)), 65535, &port) || port == 0) {
        *error = "\"" + text + "\" has no port from 1 to 65535";
        return false;
    }
    endpoint->host = host;
    endpoint->port = int(port);
    return true;
}

ResourceTable ResourceTable::FromEnvironment()
{
    const char *path = std::getenv(EnvironmentVariable());
    if (!path || !*path)
        return ResourceTable();
    return FromFile(path);
}

ResourceTable ResourceTable::FromFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ResourceTable table;
        table.m_errors.push_back("cannot read " + path);
        return table;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return FromText(text.str());
}

ResourceTable ResourceTable::FromText(const std::string &text)
{
    ResourceTable table;
    std::string section;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        auto fail = [&](const std::string &why) {
            table.m_errors.push_back("line " + std::to_string(number) + ": " + why);
        };
        if (line.front() == '[') {
            if (line.back() != ']') {
                fail("a section name without ']'");
                continue;
            }
            section = lowered(trimmed(line.substr(1, line.size() - 2)));
            if (section != "resources" && section != "tcpip" && section != "maker")
                fail("unknown section [" + section + "]");
            continue;
        }
        // Resource names hold "::", so the key ends at the last '='.
        const size_t equals = line.rfind('=');
        if (equals == std::string::npos) {
            fail("no '=' in \"" + line + "\"");
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        std::string why;
        if (section == "resources") {
            Entry entry;
            entry.name = key;
            if (key.empty())
                fail("a resource without a name");
            else if (!ParseLoopbackEndpoint(value, &entry.endpoint, &why))
                fail(why);
            else
                table.m_entries.push_back(entry);
        } else if (section == "tcpip") {
            long long port = 0;
            if (!parseDecimal(value, 65535, &port) || port == 0)
                fail("\"" + value + "\" is no port from 1 to 65535");
            else if (lowered(key) == "port")
                table.m_port = int(port);
            else if (!ParseIpv4(key, &why))
                fail(why);
            else
                table.m_hostPorts.emplace_back(key, int(port));
        } else if (section == "maker") {
            const std::string name = lowered(key);
            long long code = 0;
            if (name == "scope") {
                if (!ParseLoopbackEndpoint(value, &table.m_maker, &why))
                    fail(why);
            } else if (name == "refuse") {
                if (!parseDecimal(value, 1000000, &code))
                    fail("\"" + value + "\" is no error code");
                else
                    table.m_makerRefusal = int(code);
            } else {
                fail("unknown key \"" + key + "\"");
            }
        } else {
            fail("\"" + line + "\" outside a known section");
        }
    }
    return table;
}

const ResourceTable::Entry *ResourceTable::Find(const std::string &name) const
{
    const std::string wanted = lowered(name);
    for (const Entry &entry : m_entries) {
        if (lowered(entry.name) == wanted)
            return &entry;
    }
    return nullptr;
}

int ResourceTable::PortFor(const std::string &host) const
{
    for (const auto &hostPort : m_hostPorts) {
        if (hostPort.first == host)
            return hostPort.second;
    }
    return m_port;
}

bool ResolveResource(const ResourceTable &table, const std::string &name, Endpoint *endpoint, std::string *error)
{
    if (const ResourceTable::Entry *entry = table.Find(name)) {
        *endpoint = entry->endpoint;
        return true;
    }
    const std::vector<std::string> parts = splitText(name, "::");
    auto interfaceIs = [&](const std::string &prefix) {
        const std::string head = lowered(parts[0]);
        if (head.compare(0, prefix.size(), prefix) != 0)
            return false;
        long long board = 0;
        return head.size() == prefix.size() || parseDecimal(head.substr(prefix.size()), 255, &board);
    };
    bool network = false;
    if (parts.size() == 4 && interfaceIs("tcpip") && lowered(parts[2]) == "inst0" && lowered(parts[3]) == "instr")
        network = true;
    else if (parts.size() == 3 && (interfaceIs("tcpip") || interfaceIs("vicp")) && lowered(parts[2]) == "instr")
        network = true;
    if (!network) {
        *error = "no instrument is named \"" + name + "\"";
        return false;
    }
    const std::string host = parts[1];
    if (!ParseIpv4(host, error))
        return false;
    endpoint->host = host;
    endpoint->port = table.PortFor(host);
    return true;
}

bool MatchesExpression(const std::string &expression, const std::string &name)
{
    // Backtracking over the '*' repeats; expressions are short.
    struct Matcher
    {
        const std::string &e;
        const std::string &n;
        bool same(char pattern, char c) const
        {
            return pattern == '?' || std::tolower(static_cast<unsigned char>(pattern))
                                         == std::tolower(static_cast<unsigned char>(c));
        }
        bool at(size_t i, size_t j) const
        {
            if (i == e.size())
                return j == n.size();
            const bool repeated = i + 1 < e.size() && e[i + 1] == '*';
            if (repeated) {
                size_t k = j;
                for (;;) {
                    if (at(i + 2, k))
                        return true;
                    if (k < n.size() && same(e[i], n[k]))
                        ++k;
                    else
                        return false;
                }
            }
            return j < n.size() && same(e[i], n[j]) && at(i + 1, j + 1);
        }
    };
    return Matcher{expression, name}.at(0, 0);
}

} // namespace visaio
