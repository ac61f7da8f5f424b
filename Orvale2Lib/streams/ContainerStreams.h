#ifndef OV2_CONTAINERSTREAMS_H
#define OV2_CONTAINERSTREAMS_H

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "addresses/LocalSVAddress.h"
#include "streams/PyxStream.h"
#include "streams/StreamItems.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"
#include "values/PyxValue.h"

// Sequences and maps travel as a ULong count followed by their elements (a
// map: key, then value, in the map's order), each in its item form.

namespace OV2 {

namespace containers {

// The element forms beyond the plain items.
inline void writeElement(PyxStream& s, bool v) { s.writePyxUByte(v ? 1 : 0); }
inline void readElement(PyxStream& s, bool& v) { v = s.readPyxUByte() != 0; }
inline void writeElement(PyxStream& s, const PyxValue& v) { v.serialize(s); }
inline void readElement(PyxStream& s, PyxValue& v) { v.deserialize(s); }
inline void writeElement(PyxStream& s, const LocalSVAddress& v) { v.serialize(s); }
inline void readElement(PyxStream& s, LocalSVAddress& v) { v.deserialize(s); }
template <class T> void writeElement(PyxStream& s, const T& v) { writeItem(s, v); }
template <class T> void readElement(PyxStream& s, T& v) { readItem(s, v); }

// The fewest bytes one element can take in the stream.
uint32_t minimumBytes(const PyxStream& s, const PyxString*);
inline uint32_t minimumBytes(const PyxStream&, const PyxBigBlock*) { return 4; }
inline uint32_t minimumBytes(const PyxStream&, const PyxBlock*) { return 2; }
inline uint32_t minimumBytes(const PyxStream&, const PyxUnits*) { return 8; }
inline uint32_t minimumBytes(const PyxStream&, const PyxPercent*) { return 8; }
inline uint32_t minimumBytes(const PyxStream&, const PyxError*) { return 4; }
inline uint32_t minimumBytes(const PyxStream&, const PyxValue*) { return 2; }
inline uint32_t minimumBytes(const PyxStream&, const LocalSVAddress*) { return 7; }
template <class T> uint32_t minimumBytes(const PyxStream&, const T*) { return sizeof(T); }

template <class T> uint32_t minimumBytes(const PyxStream& s) { return minimumBytes(s, static_cast<const T*>(nullptr)); }

// A count is outside input: fail before reading when the stream cannot hold
// that many elements.
void checkCount(const PyxStream& s, uint32_t count, uint32_t bytesPerElement);
void writeCount(PyxStream& s, size_t count);

template <class Sequence> void serializeSequence(PyxStream& s, const Sequence& sequence)
{
    writeCount(s, sequence.size());
    for (const auto& element : sequence)
        writeElement(s, element);
}

template <class Sequence> void deserializeSequence(PyxStream& s, Sequence& sequence)
{
    using T = typename Sequence::value_type;
    const uint32_t count = s.readPyxULong();
    checkCount(s, count, minimumBytes<T>(s));
    for (uint32_t i = 0; i < count; ++i) {
        T element{};
        readElement(s, element);
        sequence.push_back(std::move(element));
    }
}

} // namespace containers

template <class T> void serializeVector(PyxStream& s, const std::vector<T>& v) { containers::serializeSequence(s, v); }

// Empties the vector (giving up its storage) and reads the count and the
// elements; a failure leaves the elements read so far.
template <class T> void deserializeVector(PyxStream& s, std::vector<T>& v)
{
    std::vector<T>().swap(v);
    containers::deserializeSequence(s, v);
}

template <class T> void serializeList(PyxStream& s, const std::list<T>& l) { containers::serializeSequence(s, l); }

template <class T> void deserializeList(PyxStream& s, std::list<T>& l)
{
    l.clear();
    containers::deserializeSequence(s, l);
}

// Entries in the map's own order.
template <class K, class V, class C> void serializeMap(PyxStream& s, const std::map<K, V, C>& m)
{
    containers::writeCount(s, m.size());
    for (const auto& [key, value] : m) {
        containers::writeElement(s, key);
        containers::writeElement(s, value);
    }
}

// A key that repeats keeps the later value.
template <class K, class V, class C> void deserializeMap(PyxStream& s, std::map<K, V, C>& m)
{
    m.clear();
    const uint32_t count = s.readPyxULong();
    containers::checkCount(s, count, containers::minimumBytes<K>(s) + containers::minimumBytes<V>(s));
    for (uint32_t i = 0; i < count; ++i) {
        K key{};
        V value{};
        containers::readElement(s, key);
        containers::readElement(s, value);
        m.insert_or_assign(std::move(key), std::move(value));
    }
}

PyxStream& operator<<(PyxStream& s, const std::vector<PyxString>& v);
PyxStream& operator>>(PyxStream& s, std::vector<PyxString>& v);
PyxStream& operator<<(PyxStream& s, const std::list<PyxString>& l);
PyxStream& operator>>(PyxStream& s, std::list<PyxString>& l);
PyxStream& operator<<(PyxStream& s, const std::vector<PyxValue>& v);
PyxStream& operator>>(PyxStream& s, std::vector<PyxValue>& v);
PyxStream& operator<<(PyxStream& s, const std::list<PyxValue>& l);
PyxStream& operator>>(PyxStream& s, std::list<PyxValue>& l);

} // namespace OV2

#endif
