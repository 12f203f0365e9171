#pragma once

// The stand-in's record of every entry-point call, in call order, as
// "name(arg, arg, ...)", with the bytes of each call's first input block,
// and the last input block each entry point received (kept when the log is
// cleared). With a file set, every entry also goes there as it comes, the
// block's bytes on a line of their own in hexadecimal. Not locked itself:
// the instrument's lock covers it.

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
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
        std::vector<uint8_t> block;
        bool haveBlock = false;
        (AppendArgument(line, first, args, block, haveBlock), ...);
        (void)first;
        line += ')';
        if (file && *file) {
            *file << line << '\n';
            if (haveBlock)
                *file << Hex(block) << '\n';
            file->flush();
        }
        entries.push_back(std::move(line));
        entryBlocks.push_back(std::move(block));
        (KeepBlock(name, args), ...);
    }

    const std::vector<std::string> &Entries() const { return entries; }
    // The first input block of entry i (empty when it had none).
    const std::vector<uint8_t> &Block(size_t i) const { return entryBlocks[i]; }
    void Clear()
    {
        entries.clear();
        entryBlocks.clear();
    }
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
    // Where entries also go from now on; an empty path stops that. False
    // when the file cannot be opened.
    bool SetFile(const std::string &path)
    {
        file.reset();
        if (path.empty())
            return true;
        file.reset(new std::ofstream(path, std::ios::out | std::ios::app));
        return bool(*file);
    }

    static std::string Hex(const std::vector<uint8_t> &bytes)
    {
        static const char digits[] = "0123456789abcdef";
        std::string text;
        text.reserve(bytes.size() * 3);
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i)
                text += ' ';
            text += digits[bytes[i] >> 4];
            text += digits[bytes[i] & 15];
        }
        return text;
    }

private:
    static void Separate(std::string &line, bool &first)
    {
        if (!first)
            line += ", ";
        first = false;
    }
    template <typename T>
    static void AppendArgument(std::string &line, bool &first, const T &value, std::vector<uint8_t> &,
                               bool &)
    {
        static_assert(std::is_integral<T>::value, "log integers, LogOut or LogBlock");
        Separate(line, first);
        if (std::is_signed<T>::value)
            line += std::to_string(static_cast<long long>(value));
        else
            line += std::to_string(static_cast<unsigned long long>(value));
    }
    static void AppendArgument(std::string &line, bool &first, const LogOut &out, std::vector<uint8_t> &, bool &)
    {
        Separate(line, first);
        line += out.pointer ? "buf" : "null";
    }
    static void AppendArgument(std::string &line, bool &first, const LogBlock &block, std::vector<uint8_t> &bytes,
                               bool &haveBlock)
    {
        Separate(line, first);
        line += block.pointer ? "[" + std::to_string(block.size) + " bytes]" : "null";
        if (!haveBlock && block.pointer && block.size > 0) {
            const auto *data = static_cast<const uint8_t *>(block.pointer);
            bytes.assign(data, data + block.size);
            haveBlock = true;
        }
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
    std::vector<std::vector<uint8_t>> entryBlocks;
    std::map<std::string, std::vector<unsigned char>> blocks;
    std::unique_ptr<std::ofstream> file;
};
