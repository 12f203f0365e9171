#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

// Where the rows of a statistics list stand, by a key of the module's (an
// address with its form, a value): the rows stay in the order they first
// appeared, and a lookup does not walk the list. Keys below 256 (a byte
// value) are looked up in a table, the others in an open-addressing table
// (one slot read for most lookups, which a caller counting a batch of keys
// can ask for ahead with Prefetch).
class StatRowIndex
{
public:
    StatRowIndex() { Clear(); }

    void Clear()
    {
        std::fill(std::begin(m_small), std::end(m_small), -1);
        m_slots.clear();
        m_slots.shrink_to_fit();
        m_mask = 0;
        m_shift = 64;
        m_large = 0;
        m_count = 0;
    }
    // The row position of a key, -1 when it has none.
    int Find(quint64 key) const
    {
        if (key < kSmall)
            return m_small[key];
        if (m_slots.empty())
            return -1;
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            const Slot &slot = m_slots[i];
            if (slot.position < 0)
                return -1;
            if (slot.key == key)
                return slot.position;
        }
    }
    // Sets the position of a key (a position below 0 is no position and is
    // not kept).
    void Add(quint64 key, int position)
    {
        if (position < 0)
            return;
        if (key < kSmall) {
            if (m_small[key] < 0)
                ++m_count;
            m_small[key] = position;
            return;
        }
        // At most half the slots are used, so a probe ends soon.
        if (2 * (m_large + 1) > m_slots.size())
            Grow();
        if (Place(key, position)) {
            ++m_large;
            ++m_count;
        }
    }
    int Count() const { return m_count; }
    // Brings the slot where a lookup of `key` starts into the cache.
    void Prefetch(quint64 key) const
    {
        if (key >= kSmall && !m_slots.empty())
            __builtin_prefetch(&m_slots[Home(key)]);
    }

private:
    struct Slot
    {
        quint64 key = 0;
        int position = -1; // -1: empty
    };
    static constexpr quint64 kSmall = 256;

    // Fibonacci hashing: the top bits of the product pick the slot.
    size_t Home(quint64 key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    // True when the key was new.
    bool Place(quint64 key, int position)
    {
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            Slot &slot = m_slots[i];
            if (slot.position < 0) {
                slot.key = key;
                slot.position = position;
                return true;
            }
            if (slot.key == key) {
                slot.position = position;
                return false;
            }
        }
    }
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        const size_t size = std::max<size_t>(16, 2 * old.size());
        m_slots.assign(size, Slot());
        m_mask = size - 1;
        int bits = 0;
        while ((size_t(1) << bits) < size)
            ++bits;
        m_shift = 64 - bits;
        for (const Slot &slot : old) {
            if (slot.position >= 0)
                Place(slot.key, slot.position);
        }
    }

    int m_small[kSmall];
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    int m_shift = 64;
    size_t m_large = 0;
    int m_count = 0;
};
