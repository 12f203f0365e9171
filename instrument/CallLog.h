#pragma once

// The stand-in's record of every entry-point call, in call order, as
// "name(arg, arg, ...)", and the last input block each entry point received
// (its bytes, for the tests to compare). Not locked itself: the
// instrument's lock covers it.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

// An output buffer: logged as "buf", or "null".
struct LogOut
{
    const void *pointer;
};
// An input block: logged as "[n bytes]", or "null".
struct LogBlock
{
    const void *pointer;
    long long size;
};

class CallLog
{
public:
    template <typename... Args> void Append(const char *name, const Args &...args)
    {
        std::string line(name);
        line += '(';
        bool first = true;
        (AppendArgument(line, first, args), ...);
        (void)first;
        line += ')';
        entries.push_back(std::move(line));
        (KeepBlock(name, args), ...);
    }

    const std::vector<std::string> &Entries() const { return entries; }
    void Clear() { entries.clear(); }
    // The last block `name` received; false when it received none (or only
    // null blocks).
    bool LastBlock(const std::string &name, std::vector<unsigned char> *block) const
    {
        const auto found = blocks.find(name);
        if (found == blocks.end())
            return false;
        *block = found->second;
        return true;
    }
    void ClearBlocks() { blocks.clear(); }

private:
    static void Separate(std::string &line, bool &first)
    {
        if (!first)
            line += ", ";
        first = false;
    }
    template <typename T> static void AppendArgument(std::string &line, bool &first, const T &value)
    {
        static_assert(std::is_integral<T>::value, "log integers, LogOut or LogBlock");
        Separate(line, first);
        if (std::is_signed<T>::value)
            line += std::to_string(static_cast<long long>(value));
        else
            line += std::to_string(static_cast<unsigned long long>(value));
    }
    static void AppendArgument(std::string &line, bool &first, const LogOut &out)
    {
        Separate(line, first);
        line += out.pointer ? "buf" : "null";
    }
    static void AppendArgument(std::string &line, bool &first, const LogBlock &block)
    {
        Separate(line, first);
        line += block.pointer ? "[" + std::to_string(block.size) + " bytes]" : "null";
    }

    template <typename T> void KeepBlock(const char *, const T &) {}
    void KeepBlock(const char *name, const LogBlock &block)
    {
        if (!block.pointer || block.size < 0)
            return;
        const auto *bytes = static_cast<const unsigned char *>(block.pointer);
        blocks[name].assign(bytes, bytes + block.size);
    }

    std::vector<std::string> entries;
    std::map<std::string, std::vector<unsigned char>> blocks;
};
