// The VISA entry points of our library (visa/core/VisaDefs.h): resource
// managers, find lists and instrument sessions over ScpiSession. The
// resource table is read from the settings file at every viOpenDefaultRM.

#include "visa/core/VisaDefs.h"
#include "visa/io/ResourceTable.h"
#include "visa/io/ScpiSession.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#define LUMIDEX_VISA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Instrument
{
    std::mutex lock;
    visaio::ScpiSession session;
    ViSession manager = 0;
};

struct Manager
{
    visaio::ResourceTable table;
    std::string lastError;
};

struct FindList
{
    std::vector<std::string> names;
    size_t next = 0;
    ViSession manager = 0;
};

struct Registry
{
    std::mutex lock;
    ViSession nextHandle = 0x1000;
    std::map<ViSession, std::shared_ptr<Manager>> managers;
    std::map<ViSession, std::shared_ptr<Instrument>> instruments;
    std::map<ViSession, FindList> finds;
};

Registry &registry()
{
    static Registry r;
    return r;
}

std::shared_ptr<Instrument> instrumentOf(ViSession handle)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto found = r.instruments.find(handle);
    return found == r.instruments.end() ? nullptr : found->second;
}

std::shared_ptr<Manager> managerOf(ViSession handle)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto found = r.managers.find(handle);
    return found == r.managers.end() ? nullptr : found->second;
}

void copyDescription(ViChar description[], const std::string &name)
{
    if (!description)
        return;
    const size_t n = std::min<size_t>(name.size(), VI_FIND_BUFLEN - 1);
    std::memcpy(description, name.data(), n);
    description[n] = 0;
}

// Reads one whole reply (up to its message end) for the formatted reads.
ViStatus readWholeReply(Instrument &instrument, std::string *text)
{
    text->clear();
    unsigned char piece[4096];
    for (;;) {
        size_t got = 0;
        const ViStatus status = instrument.session.Read(piece, sizeof piece, &got);
        text->append(reinterpret_cast<const char *>(piece), got);
        if (status != VI_SUCCESS_MAX_CNT)
            return status;
        if (text->size() > (size_t(1) << 24))
            return VI_ERROR_IO;
    }
}

ViStatus writeFormatted(Instrument &instrument, ViConstString format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return VI_ERROR_INV_PARAMETER;
    std::vector<char> text(size_t(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    size_t written = 0;
    return instrument.session.Write(reinterpret_cast<const unsigned char *>(text.data()), size_t(length), &written);
}

ViStatus scanFormatted(Instrument &instrument, ViConstString format, va_list args)
{
    std::string reply;
    const ViStatus status = readWholeReply(instrument, &reply);
    if (status < VI_SUCCESS)
        return status;
    return std::vsscanf(reply.c_str(), format, args) > 0 ? VI_SUCCESS : VI_ERROR_IO;
}

// viPrintf and viScanf: the session, locked, for the formatted call.
ViStatus formattedCall(ViSession object, ViStatus (*call)(Instrument &, ViConstString, va_list),
                       ViConstString format, va_list args)
{
    const std::shared_ptr<Instrument> instrument = instrumentOf(object);
    if (!instrument)
        return VI_ERROR_INV_OBJECT;
    if (!format)
        return VI_ERROR_INV_PARAMETER;
    std::lock_guard<std::mutex> guard(instrument->lock);
    return call(*instrument, format, args);
}

// viRead and viWrite: the session, the checks of the arguments, the count.
template <typename Bytes, typename Transfer>
ViStatus transferBytes(ViSession object, Bytes buffer, ViUInt32 count, ViUInt32 *returned, Transfer transfer)
{
    if (returned)
        *returned = 0;
    const std::shared_ptr<Instrument> instrument = instrumentOf(object);
    if (!instrument)
        return VI_ERROR_INV_OBJECT;
    if (!buffer && count > 0)
        return VI_ERROR_INV_PARAMETER;
    std::lock_guard<std::mutex> guard(instrument->lock);
    size_t done = 0;
    const ViStatus status = transfer(instrument->session, buffer, count, &done);
    if (returned)
        *returned = ViUInt32(done);
    return status;
}

// The instrument of a time-out attribute call; the status when there is none
// or the attribute is another.
ViStatus timeoutAttributeOf(ViObject object, ViAttr attribute, std::shared_ptr<Instrument> *instrument)
{
    *instrument = instrumentOf(object);
    if (!*instrument)
        return managerOf(object) ? VI_ERROR_NSUP_ATTR : VI_ERROR_INV_OBJECT;
    return attribute == VI_ATTR_TMO_VALUE ? VI_SUCCESS : VI_ERROR_NSUP_ATTR;
}

} // namespace

LUMIDEX_VISA_EXPORT ViStatus viOpenDefaultRM(ViSession *resourceManager)
{
    if (!resourceManager)
        return VI_ERROR_INV_PARAMETER;
    auto manager = std::make_shared<Manager>();
    manager->table = visaio::ResourceTable::FromEnvironment();
    for (const std::string &error : manager->table.errors())
        std::fprintf(stderr, "%s: %s\n", visaio::ResourceTable::EnvironmentVariable(), error.c_str());
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const ViSession handle = ++r.nextHandle;
    r.managers[handle] = manager;
    *resourceManager = handle;
    return VI_SUCCESS;
}

LUMIDEX_VISA_EXPORT ViStatus viFindRsrc(ViSession resourceManager, ViConstString expression, ViFindList *list,
                                        ViUInt32 *count, ViChar description[])
{
    const std::shared_ptr<Manager> manager = managerOf(resourceManager);
    if (!manager)
        return VI_ERROR_INV_OBJECT;
    if (!expression)
        return VI_ERROR_INV_PARAMETER;
    FindList found;
    found.manager = resourceManager;
    for (const auto &entry : manager->table.entries()) {
        if (visaio::MatchesExpression(expression, entry.name))
            found.names.push_back(entry.name);
    }
    if (count)
        *count = ViUInt32(found.names.size());
    if (found.names.empty()) {
        if (list)
            *list = 0;
        copyDescription(description, std::string());
        return VI_ERROR_RSRC_NFOUND;
    }
    copyDescription(description, found.names[0]);
    found.next = 1;
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const ViSession handle = ++r.nextHandle;
    r.finds[handle] = found;
    if (list)
        *list = handle;
    return VI_SUCCESS;
}

LUMIDEX_VISA_EXPORT ViStatus viFindNext(ViFindList list, ViChar description[])
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto found = r.finds.find(list);
    if (found == r.finds.end())
        return VI_ERROR_INV_OBJECT;
    if (found->second.next >= found->second.names.size())
        return VI_ERROR_RSRC_NFOUND;
    copyDescription(description, found->second.names[found->second.next++]);
    return VI_SUCCESS;
}

LUMIDEX_VISA_EXPORT ViStatus viOpen(ViSession resourceManager, ViConstString resource, ViAccessMode, ViUInt32,
                                    ViSession *instrument)
{
    const std::shared_ptr<Manager> manager = managerOf(resourceManager);
    if (!manager)
        return VI_ERROR_INV_OBJECT;
    if (!resource || !instrument)
        return VI_ERROR_INV_PARAMETER;
    *instrument = 0;
    visaio::Endpoint endpoint;
    std::string error;
    if (!visaio::ResolveResource(manager->table, resource, &endpoint, &error)) {
        manager->lastError = error;
        // Names of the table's kinds that the table does not hold are simply
        // not there; a malformed network name is a mistake worth a message.
        const bool network = strncasecmp(resource, "TCPIP", 5) == 0 || strncasecmp(resource, "VICP", 4) == 0;
        if (network)
            std::fprintf(stderr, "VISA: %s\n", error.c_str());
        return network ? VI_ERROR_INV_RSRC_NAME : VI_ERROR_RSRC_NFOUND;
    }
    auto opened = std::make_shared<Instrument>();
    opened->manager = resourceManager;
    const ViStatus status = opened->session.Connect(endpoint);
    if (status != VI_SUCCESS) {
        manager->lastError = "no instrument answers at " + endpoint.host + ":" + std::to_string(endpoint.port);
        return status;
    }
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    const ViSession handle = ++r.nextHandle;
    r.instruments[handle] = opened;
    *instrument = handle;
    return VI_SUCCESS;
}

LUMIDEX_VISA_EXPORT ViStatus viClose(ViObject object)
{
    Registry &r = registry();
    std::vector<std::shared_ptr<Instrument>> closing;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (r.finds.erase(object) > 0)
            return VI_SUCCESS;
        const auto instrument = r.instruments.find(object);
        if (instrument != r.instruments.end()) {
            closing.push_back(instrument->second);
            r.instruments.erase(instrument);
        } else if (r.managers.erase(object) > 0) {
            // Closing a resource manager closes what it opened.
            for (auto it = r.instruments.begin(); it != r.instruments.end();) {
                if (it->second->manager == object) {
                    closing.push_back(it->second);
                    it = r.instruments.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto it = r.finds.begin(); it != r.finds.end();)
                it = it->second.manager == object ? r.finds.erase(it) : std::next(it);
        } else {
            return VI_ERROR_INV_OBJECT;
        }
    }
    for (const auto &instrument : closing) {
        std::lock_guard<std::mutex> guard(instrument->lock);
        instrument->session.Close();
    }
    return VI_SUCCESS;
}

LUMIDEX_VISA_EXPORT ViStatus viSetAttribute(ViObject object, ViAttr attribute, ViAttrState value)
{
    std::shared_ptr<Instrument> instrument;
    if (const ViStatus status = timeoutAttributeOf(object, attribute, &instrument))
        return status;
    if (value > 0x7FFFFFFF)
        return VI_ERROR_NSUP_ATTR_STATE;
    std::lock_guard<std::mutex> guard(instrument->lock);
    instrument->session.SetTimeout(int(value));
    return VI_SUCCESS;
}

LUMIDEX_VISA_EXPORT ViStatus viGetAttribute(ViObject object, ViAttr attribute, void *value)
{
    std::shared_ptr<Instrument> instrument;
    if (const ViStatus status = timeoutAttributeOf(object, attribute, &instrument))
        return status;
    if (!value)
        return VI_ERROR_INV_PARAMETER;
    std::lock_guard<std::mutex> guard(instrument->lock);
    const ViUInt32 timeout = ViUInt32(instrument->session.Timeout());
    std::memcpy(value, &timeout, sizeof timeout);
    return VI_SUCCESS;
}

LUMIDEX_VISA_EXPORT ViStatus viRead(ViSession object, ViBuf buffer, ViUInt32 count, ViUInt32 *returned)
{
    return transferBytes(object, buffer, count, returned,
                         [](visaio::ScpiSession &session, ViBuf bytes, size_t n, size_t *done) {
                             return session.Read(bytes, n, done);
                         });
}

LUMIDEX_VISA_EXPORT ViStatus viWrite(ViSession object, ViConstBuf buffer, ViUInt32 count, ViUInt32 *returned)
{
    return transferBytes(object, buffer, count, returned,
                         [](visaio::ScpiSession &session, ViConstBuf bytes, size_t n, size_t *done) {
                             return session.Write(bytes, n, done);
                         });
}

LUMIDEX_VISA_EXPORT ViStatus viPrintf(ViSession object, ViConstString format, ...)
{
    va_list args;
    va_start(args, format);
    const ViStatus status = formattedCall(object, &writeFormatted, format, args);
    va_end(args);
    return status;
}

LUMIDEX_VISA_EXPORT ViStatus viScanf(ViSession object, ViConstString format, ...)
{
    va_list args;
    va_start(args, format);
    const ViStatus status = formattedCall(object, &scanFormatted, format, args);
    va_end(args);
    return status;
}

LUMIDEX_VISA_EXPORT ViStatus viQueryf(ViSession object, ViConstString writeFormat, ViConstString readFormat, ...)
{
    const std::shared_ptr<Instrument> instrument = instrumentOf(object);
    if (!instrument)
        return VI_ERROR_INV_OBJECT;
    std::lock_guard<std::mutex> guard(instrument->lock);
    // The write format takes no arguments here (the drivers send plain text).
    size_t written = 0;
    ViStatus status = instrument->session.Write(reinterpret_cast<const unsigned char *>(writeFormat),
                                                std::strlen(writeFormat), &written);
    if (status < VI_SUCCESS)
        return status;
    va_list args;
    va_start(args, readFormat);
    status = scanFormatted(*instrument, readFormat, args);
    va_end(args);
    return status;
}

LUMIDEX_VISA_EXPORT ViStatus viFlush(ViSession object, uint16_t)
{
    return instrumentOf(object) ? VI_SUCCESS : VI_ERROR_INV_OBJECT;
}

LUMIDEX_VISA_EXPORT ViStatus viSetBuf(ViSession object, uint16_t, ViUInt32)
{
    return instrumentOf(object) ? VI_SUCCESS : VI_ERROR_INV_OBJECT;
}

LUMIDEX_VISA_EXPORT ViStatus viClear(ViSession object)
{
    const std::shared_ptr<Instrument> instrument = instrumentOf(object);
    if (!instrument)
        return VI_ERROR_INV_OBJECT;
    std::lock_guard<std::mutex> guard(instrument->lock);
    instrument->session.Clear();
    return VI_SUCCESS;
}

LUMIDEX_VISA_EXPORT ViStatus viStatusDesc(ViObject object, ViStatus status, ViChar description[])
{
    if (!description)
        return VI_ERROR_INV_PARAMETER;
    std::string text;
    if (const std::shared_ptr<Manager> manager = managerOf(object))
        text = manager->lastError;
    if (text.empty()) {
        switch (status) {
        case VI_SUCCESS: text = "the operation completed"; break;
        case VI_SUCCESS_MAX_CNT: text = "the read stopped at the count asked for"; break;
        case VI_ERROR_TMO: text = "the instrument did not answer in time"; break;
        case VI_ERROR_CONN_LOST: text = "the connection to the instrument was lost"; break;
        case VI_ERROR_RSRC_NFOUND: text = "no such instrument"; break;
        case VI_ERROR_INV_RSRC_NAME: text = "the resource name does not read"; break;
        case VI_ERROR_NSUP_ATTR: text = "only the time-out attribute is supported"; break;
        default: text = "VISA error"; break;
        }
    }
    copyDescription(description, text);
    return VI_SUCCESS;
}
