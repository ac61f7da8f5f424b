#ifndef OV2_WIRE_H
#define OV2_WIRE_H

#include <cstdint>

#include "text/PyxString.h"

namespace OV2 {

class PyxStream;

// One signal connection inside an object, from a port of one object to a port
// of another. Each end names its object (empty, or a name that is no child,
// stands for the object holding the wire) and its port, by name or, when the
// name is empty, by index. A plain record: nothing is resolved here.
class Wire {
public:
    Wire() = default;
    Wire(const PyxString& startObject, const PyxString& startPort, bool startIsOutput, const PyxString& endObject,
         const PyxString& endPort, bool endIsOutput);
    Wire(const PyxString& startObject, uint32_t startPortIndex, bool startIsOutput, const PyxString& endObject,
         uint32_t endPortIndex, bool endIsOutput);
    virtual ~Wire() = default;
    Wire(const Wire&) = default;
    Wire& operator=(const Wire&) = default;

    const PyxString& getStartObject() const { return m_startObject; }
    const PyxString& getStartPort() const { return m_startPort; }
    uint32_t getStartPortIndex() const { return m_startPortIndex; }
    bool isStartOutput() const { return m_startIsOutput; }
    const PyxString& getEndObject() const { return m_endObject; }
    const PyxString& getEndPort() const { return m_endPort; }
    uint32_t getEndPortIndex() const { return m_endPortIndex; }
    bool isEndOutput() const { return m_endIsOutput; }

    virtual void serialize(PyxStream& stream) const;
    virtual void deserialize(PyxStream& stream);

private:
    PyxString m_startObject;
    bool m_startIsOutput = false;
    PyxString m_startPort;
    uint32_t m_startPortIndex = 0;
    PyxString m_endObject;
    bool m_endIsOutput = false;
    PyxString m_endPort;
    uint32_t m_endPortIndex = 0;
};

} // namespace OV2

#endif
