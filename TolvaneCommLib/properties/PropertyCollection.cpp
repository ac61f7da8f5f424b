/*
 * Stores clones of properties in entries that sit on two lists at once: one in insertion order,
 * which owns them, and one per hash bucket, used to find duplicates.
 */
#include "properties/PropertyCollection.h"

#include <cstring>

#include "strings/MemStats.h"

namespace Tolvane {
const unsigned char sbox[256] = {
#include "properties/SBox.inc"
};
} // namespace Tolvane

void* CPropertyCollection::operator new(std::size_t size)
{
    return Tolvane::smalloc(static_cast<unsigned int>(size), Tolvane::kAllocPropertyCollection);
}

void CPropertyCollection::operator delete(void* memory) { Tolvane::sfree(memory, Tolvane::kAllocPropertyCollection); }

unsigned int CPropertyCollection::Bucket(Tolvane::String const& name)
{
    unsigned int h = 0;
    for (unsigned int i = 0; i < name.length(); ++i) {
        h ^= Tolvane::sbox[static_cast<unsigned char>(name.c_str()[i])];
    }
    // Folds the 8-bit hash to 0 to 15, one value per bucket: 0xA7 gives 0xA ^ 7 = 13. XOR ignores
    // order, so "ab" and "ba" share a bucket, and an empty name lands in bucket 0.
    return (h >> 4) ^ (h & 0x0F);
}

int CPropertyCollection::Add(CProperty const& property)
{
    CProperty* clone = property.Clone();
    if (m_buckets == nullptr) {
        // The bucket array is made on the first Add; zeroed pointers mark empty buckets.
        const unsigned int bytes = kBuckets * sizeof(Entry*);
        m_buckets = static_cast<Entry**>(Tolvane::smalloc(bytes, Tolvane::kAllocArray));
        std::memset(m_buckets, 0, bytes);
    }
    const unsigned int bucket = Bucket(clone->GetName());
    for (Entry* e = m_buckets[bucket]; e != nullptr; e = e->nextInBucket) {
        if (std::strcmp(e->property->GetName().c_str(), clone->GetName().c_str()) == 0) {
            delete clone;
            return 1;
        }
    }
    Entry* entry = static_cast<Entry*>(Tolvane::smalloc(sizeof(Entry), Tolvane::kAllocListNode));
    *entry = Entry{clone, nullptr, m_buckets[bucket]};
    // New entries go to the front of their bucket but to the end of the insertion order.
    m_buckets[bucket] = entry;
    (m_tail != nullptr ? m_tail->nextInOrder : m_head) = entry;
    m_tail = entry;
    ++m_count;
    return 0;
}

CPropertyCollection::~CPropertyCollection()
{
    for (Entry* e = m_head; e != nullptr;) {
        // Read before the entry is freed.
        Entry* next = e->nextInOrder;
        delete e->property;
        Tolvane::sfree(e, Tolvane::kAllocListNode);
        e = next;
    }
    // Still null if nothing was added, which sfree ignores.
    Tolvane::sfree(m_buckets, Tolvane::kAllocArray);
}
