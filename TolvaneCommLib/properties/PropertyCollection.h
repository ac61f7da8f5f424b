#ifndef TOLVANE_PROPERTYCOLLECTION_H
#define TOLVANE_PROPERTYCOLLECTION_H

#include "properties/Property.h"

namespace Tolvane {
// The AES S-box; it spreads names over the hash buckets.
extern const unsigned char sbox[256];
} // namespace Tolvane

// The properties of one DSP module specification: unique by name (exact
// case), kept in insertion order, which is the order they are sent in. Names
// are found through 16 hash buckets.
class CPropertyCollection {
public:
    struct Entry {
        CProperty* property;
        Entry* nextInOrder;
        Entry* nextInBucket;
    };

    CPropertyCollection() = default;
    CPropertyCollection(const CPropertyCollection&) = delete;
    CPropertyCollection& operator=(const CPropertyCollection&) = delete;
    ~CPropertyCollection();

    // Adds a copy: 0, or 1 when a property of that name is present (nothing changes).
    int Add(CProperty const& property);

    Entry const* GetHead() const { return m_head; }
    int GetCount() const { return m_count; }

    static unsigned int Bucket(Tolvane::String const& name);

    // Collections are counted allocations.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

private:
    static constexpr unsigned int kBuckets = 16;
    Entry** m_buckets = nullptr;
    Entry* m_head = nullptr;
    Entry* m_tail = nullptr;
    int m_count = 0;
};

#endif
