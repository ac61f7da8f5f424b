#ifndef JUNCTRA_NETPATH_H
#define JUNCTRA_NETPATH_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/PyxString.h"

namespace Junctra {

// One element of a net path: its kind and where its name sits in the path's
// text, packed into one 32-bit word.
class NetPathElement {
public:
    enum NP_TYPE : uint8_t { NP_NODE = 0, NP_VD = 1, NP_OBJECT = 2, NP_SV = 3, NP_ATTRIBUTE = 4, NP_EMPTY = 255 };

    NetPathElement() = default;
    // Keeps the low 16 bits of start and the low 8 bits of length.
    NetPathElement(NP_TYPE type, unsigned int start, unsigned int length);

    NP_TYPE type() const { return static_cast<NP_TYPE>(m_word & 0xFFu); }
    unsigned int start() const { return (m_word >> 8) & 0xFFFFu; }
    unsigned int length() const { return m_word >> 24; }

    bool operator==(const NetPathElement& other) const;
    bool operator<(const NetPathElement& other) const;

private:
    uint32_t m_word = NP_EMPTY;
};

// The kind the next name fed to NetPath::operator<<(const char*) takes.
struct NetPathElementType {
    NetPathElement::NP_TYPE type;
};

extern const NetPathElementType _ND;
extern const NetPathElementType _VD;
extern const NetPathElementType _OB;
extern const NetPathElementType _SV;
extern const NetPathElementType _AT;

// The name of one item of the model reached through its console: node,
// virtual device, processing objects, state variable and attribute. Slots 0
// to 3 always hold node, VD, first object and SV (empty when unset); further
// objects and attributes follow in the order added.
class NetPath {
public:
    enum NP_PROTOCOL : int { NP_CONSOLE = 0 };

    static constexpr std::size_t MAX_NAME_LENGTH = 255;
    static constexpr std::size_t MAX_TEXT_LENGTH = 65535;

    explicit NetPath(NP_PROTOCOL protocol = NP_CONSOLE);
    NetPath(const OV2::PyxString& text, NP_PROTOCOL protocol);
    NetPath(const NetPath&) = default;
    NetPath& operator=(const NetPath&) = default;
    virtual ~NetPath() = default;

    // Names longer than MAX_NAME_LENGTH, or a text that would grow past
    // MAX_TEXT_LENGTH, are refused with OV2::OV2Exception; the path is unchanged.
    NetPath& addElement(NetPathElement::NP_TYPE type, const OV2::PyxString& name);
    NetPath& setNode(const OV2::PyxString& name) { return addElement(NetPathElement::NP_NODE, name); }
    NetPath& setVD(const OV2::PyxString& name) { return addElement(NetPathElement::NP_VD, name); }
    NetPath& addObject(const OV2::PyxString& name) { return addElement(NetPathElement::NP_OBJECT, name); }
    NetPath& setSV(const OV2::PyxString& name) { return addElement(NetPathElement::NP_SV, name); }
    NetPath& setAttribute(const OV2::PyxString& name) { return addElement(NetPathElement::NP_ATTRIBUTE, name); }
    NetPath& operator<<(const NetPathElementType& type);
    NetPath& operator<<(const char* name);
    void clearNode();
    void clearVD();

    // Each appends the slot's name to out when the slot holds a non-empty one.
    void getNode(OV2::PyxString& out) const;
    void getVD(OV2::PyxString& out) const;
    void getSV(OV2::PyxString& out) const;
    void getAttribute(OV2::PyxString& out) const;
    // Replaces out with every object name, joined by backslashes.
    void getObject(OV2::PyxString& out, NP_PROTOCOL protocol) const;
    // Appends the console text form.
    void getPath(OV2::PyxString& out, NP_PROTOCOL protocol, bool withNode) const;
    OV2::PyxString getPath(NP_PROTOCOL protocol, bool withNode) const;

    // Refills the path from a text form. An element whose name or position
    // does not fit an element record leaves the path empty and marked
    // unmatchable, so a reply naming it reaches nothing.
    void parse(const OV2::PyxString& text, NP_PROTOCOL protocol, bool withNode);
    bool unmatchable() const { return m_unmatchable; }

    bool operator==(const NetPath& other) const;
    bool operator!=(const NetPath& other) const { return !(*this == other); }
    bool operator<(const NetPath& other) const;
    explicit operator unsigned int() const;

    NP_PROTOCOL protocol() const { return m_protocol; }
    const std::vector<NetPathElement>& elements() const { return m_elements; }

private:
    bool slotHolds(std::size_t slot, NetPathElement::NP_TYPE type) const;
    const char* nameOf(const NetPathElement& element) const { return m_text.data() + element.start(); }
    void appendName(OV2::PyxString& out, const NetPathElement& element) const;

    NP_PROTOCOL m_protocol;
    std::vector<NetPathElement> m_elements;
    NetPathElementType m_nextType{NetPathElement::NP_NODE};
    OV2::PyxString m_text;
    bool m_unmatchable = false;
};

// Hasher of the device's table of remote state variables.
struct NetPathHash {
    std::size_t operator()(const NetPath& path) const { return static_cast<unsigned int>(path); }
};

} // namespace Junctra

#endif
