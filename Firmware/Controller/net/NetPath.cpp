#include "net/NetPath.h"

#include <cstring>

#include "exceptions/OV2Exception.h"

namespace Junctra {

const NetPathElementType _ND{NetPathElement::NP_NODE};
const NetPathElementType _VD{NetPathElement::NP_VD};
const NetPathElementType _OB{NetPathElement::NP_OBJECT};
const NetPathElementType _SV{NetPathElement::NP_SV};
const NetPathElementType _AT{NetPathElement::NP_ATTRIBUTE};

namespace {

constexpr std::size_t NODE_SLOT = 0;
constexpr std::size_t VD_SLOT = 1;
constexpr std::size_t OBJECT_SLOT = 2;
constexpr std::size_t SV_SLOT = 3;
constexpr std::size_t FIXED_SLOTS = 4;
constexpr char SEPARATOR = '\\';

// A name byte as the hash takes it: signed, widened to 32 bits.
uint32_t widened(char c) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c))); }

void mix(uint32_t& h, uint32_t word) { h ^= (h << 5) + (h >> 2) + word; }

} // namespace

NetPathElement::NetPathElement(NP_TYPE type, unsigned int start, unsigned int length)
    : m_word(uint32_t(type) | ((start & 0xFFFFu) << 8) | ((length & 0xFFu) << 24))
{
}

bool NetPathElement::operator==(const NetPathElement& other) const { return m_word == other.m_word; }

bool NetPathElement::operator<(const NetPathElement& other) const
{
    if (type() != other.type())
        return type() < other.type();
    if (start() != other.start())
        return start() < other.start();
    return length() < other.length();
}

NetPath::NetPath(NP_PROTOCOL protocol) : m_protocol(protocol), m_elements(FIXED_SLOTS) { m_text.reserve(50); }

NetPath::NetPath(const OV2::PyxString& text, NP_PROTOCOL protocol) : m_protocol(protocol)
{
    parse(text, protocol, true);
}

NetPath& NetPath::addElement(NetPathElement::NP_TYPE type, const OV2::PyxString& name)
{
    if (type > NetPathElement::NP_ATTRIBUTE)
        throw OV2::OV2Exception("Net path element type " + std::to_string(unsigned(type)) + " is unknown");
    if (name.size() > MAX_NAME_LENGTH)
        throw OV2::OV2Exception("Net path name longer than 255 bytes: " + name.substr(0, 40) + "...");
    if (m_text.size() + name.size() > MAX_TEXT_LENGTH)
        throw OV2::OV2Exception("Net path text longer than 65535 bytes");
    const NetPathElement element(type, static_cast<unsigned>(m_text.size()), static_cast<unsigned>(name.size()));
    m_text += name;
    switch (type) {
    case NetPathElement::NP_NODE: m_elements[NODE_SLOT] = element; break;
    case NetPathElement::NP_VD: m_elements[VD_SLOT] = element; break;
    case NetPathElement::NP_SV: m_elements[SV_SLOT] = element; break;
    case NetPathElement::NP_OBJECT:
        if (m_elements[OBJECT_SLOT].type() == NetPathElement::NP_EMPTY)
            m_elements[OBJECT_SLOT] = element;
        else
            m_elements.push_back(element);
        break;
    default: m_elements.push_back(element); break;
    }
    return *this;
}

NetPath& NetPath::operator<<(const NetPathElementType& type)
{
    m_nextType = type;
    return *this;
}

NetPath& NetPath::operator<<(const char* name)
{
    const NetPathElement::NP_TYPE type = m_nextType.type;
    if (type > NetPathElement::NP_ATTRIBUTE)
        return *this;
    addElement(type, OV2::PyxString(name));
    if (type == NetPathElement::NP_NODE)
        m_nextType.type = NetPathElement::NP_VD;
    else if (type == NetPathElement::NP_VD)
        m_nextType.type = NetPathElement::NP_OBJECT;
    else if (type == NetPathElement::NP_OBJECT)
        m_nextType.type = NetPathElement::NP_SV;
    return *this;
}

void NetPath::clearNode() { m_elements[NODE_SLOT] = NetPathElement(); }

void NetPath::clearVD() { m_elements[VD_SLOT] = NetPathElement(); }

bool NetPath::slotHolds(std::size_t slot, NetPathElement::NP_TYPE type) const
{
    return m_elements[slot].type() == type;
}

void NetPath::appendName(OV2::PyxString& out, const NetPathElement& element) const
{
    out.append(nameOf(element), element.length());
}

void NetPath::getNode(OV2::PyxString& out) const
{
    if (slotHolds(NODE_SLOT, NetPathElement::NP_NODE) && m_elements[NODE_SLOT].length() > 0)
        appendName(out, m_elements[NODE_SLOT]);
}

void NetPath::getVD(OV2::PyxString& out) const
{
    if (slotHolds(VD_SLOT, NetPathElement::NP_VD) && m_elements[VD_SLOT].length() > 0)
        appendName(out, m_elements[VD_SLOT]);
}

void NetPath::getSV(OV2::PyxString& out) const
{
    if (slotHolds(SV_SLOT, NetPathElement::NP_SV) && m_elements[SV_SLOT].length() > 0)
        appendName(out, m_elements[SV_SLOT]);
}

void NetPath::getAttribute(OV2::PyxString& out) const
{
    for (std::size_t i = FIXED_SLOTS; i < m_elements.size(); ++i) {
        if (m_elements[i].type() == NetPathElement::NP_ATTRIBUTE && m_elements[i].length() > 0) {
            appendName(out, m_elements[i]);
            return;
        }
    }
}

void NetPath::getObject(OV2::PyxString& out, NP_PROTOCOL) const
{
    out.clear();
    bool first = true;
    auto add = [&](const NetPathElement& element) {
        if (element.type() != NetPathElement::NP_OBJECT || element.length() == 0)
            return;
        if (!first)
            out += SEPARATOR;
        appendName(out, element);
        first = false;
    };
    add(m_elements[OBJECT_SLOT]);
    for (std::size_t i = FIXED_SLOTS; i < m_elements.size(); ++i)
        add(m_elements[i]);
}

void NetPath::getPath(OV2::PyxString& out, NP_PROTOCOL protocol, bool withNode) const
{
    out += SEPARATOR;
    if (withNode && slotHolds(NODE_SLOT, NetPathElement::NP_NODE)) {
        out += SEPARATOR;
        appendName(out, m_elements[NODE_SLOT]);
    }
    if (slotHolds(VD_SLOT, NetPathElement::NP_VD)) {
        out += SEPARATOR;
        appendName(out, m_elements[VD_SLOT]);
    }
    if (slotHolds(OBJECT_SLOT, NetPathElement::NP_OBJECT)) {
        out += SEPARATOR;
        appendName(out, m_elements[OBJECT_SLOT]);
    }
    const NetPathElement* attribute = nullptr;
    for (std::size_t i = FIXED_SLOTS; i < m_elements.size(); ++i) {
        if (m_elements[i].type() == NetPathElement::NP_OBJECT) {
            out += SEPARATOR;
            appendName(out, m_elements[i]);
        } else if (m_elements[i].type() == NetPathElement::NP_ATTRIBUTE && attribute == nullptr) {
            attribute = &m_elements[i];
        }
    }
    if (slotHolds(SV_SLOT, NetPathElement::NP_SV)) {
        out += SEPARATOR;
        if (protocol == NP_CONSOLE)
            out += "SV\\";
        appendName(out, m_elements[SV_SLOT]);
    }
    // Only the first attribute is written: a path holds at most one.
    if (attribute != nullptr) {
        out += SEPARATOR;
        if (protocol == NP_CONSOLE)
            out += "AT\\";
        appendName(out, *attribute);
    }
}

OV2::PyxString NetPath::getPath(NP_PROTOCOL protocol, bool withNode) const
{
    OV2::PyxString out;
    getPath(out, protocol, withNode);
    return out;
}

void NetPath::parse(const OV2::PyxString& text, NP_PROTOCOL, bool withNode)
{
    m_elements.assign(FIXED_SLOTS, NetPathElement());
    m_text = text;
    m_unmatchable = false;
    if (text.size() <= 2 || text[0] != SEPARATOR || text[1] != SEPARATOR)
        return;
    enum class State { Node, VD, Object, SV, Attribute };
    State state = withNode ? State::Node : State::VD;
    std::size_t start = 2;
    while (start < text.size()) {
        std::size_t end = text.find(SEPARATOR, start);
        if (end == OV2::PyxString::npos)
            end = text.size();
        const std::size_t length = end - start;
        const bool isMarkerState = state == State::Object;
        const bool records = !(isMarkerState && length >= 2 &&
                               (text.compare(start, 2, "SV") == 0 || text.compare(start, 2, "AT") == 0));
        if (records && (length > MAX_NAME_LENGTH || start > MAX_TEXT_LENGTH)) {
            m_elements.assign(FIXED_SLOTS, NetPathElement());
            m_unmatchable = true;
            return;
        }
        const auto element = [&](NetPathElement::NP_TYPE type) {
            return NetPathElement(type, static_cast<unsigned>(start), static_cast<unsigned>(length));
        };
        switch (state) {
        case State::Node:
            m_elements[NODE_SLOT] = element(NetPathElement::NP_NODE);
            state = State::VD;
            break;
        case State::VD:
            m_elements[VD_SLOT] = element(NetPathElement::NP_VD);
            state = State::Object;
            break;
        case State::Object:
            if (!records) {
                state = text.compare(start, 2, "SV") == 0 ? State::SV : State::Attribute;
            } else if (m_elements[OBJECT_SLOT].type() == NetPathElement::NP_EMPTY) {
                m_elements[OBJECT_SLOT] = element(NetPathElement::NP_OBJECT);
            } else {
                m_elements.push_back(element(NetPathElement::NP_OBJECT));
            }
            break;
        case State::SV: m_elements[SV_SLOT] = element(NetPathElement::NP_SV); return;
        case State::Attribute: m_elements.push_back(element(NetPathElement::NP_ATTRIBUTE)); return;
        }
        start = end + 1;
    }
}

bool NetPath::operator==(const NetPath& other) const
{
    if (m_protocol != other.m_protocol || m_elements.size() != other.m_elements.size())
        return false;
    if (m_unmatchable || other.m_unmatchable)
        return false;
    for (std::size_t i = m_elements.size(); i-- > 0;) {
        const NetPathElement& a = m_elements[i];
        const NetPathElement& b = other.m_elements[i];
        if (a.type() != b.type() || a.length() != b.length())
            return false;
        if (std::memcmp(nameOf(a), other.nameOf(b), a.length()) != 0)
            return false;
    }
    return true;
}

bool NetPath::operator<(const NetPath& other) const
{
    if (m_protocol != other.m_protocol)
        return m_protocol < other.m_protocol;
    if (m_elements.size() != other.m_elements.size())
        return m_elements.size() < other.m_elements.size();
    for (std::size_t i = m_elements.size(); i-- > 0;) {
        const NetPathElement& a = m_elements[i];
        const NetPathElement& b = other.m_elements[i];
        if (a.type() != b.type())
            return a.type() < b.type();
        if (a.length() != b.length())
            return a.length() < b.length();
        const int order = std::memcmp(nameOf(a), other.nameOf(b), a.length());
        if (order != 0)
            return order < 0;
    }
    return false;
}

NetPath::operator unsigned int() const
{
    uint32_t h = 0;
    for (const NetPathElement& element : m_elements) {
        const char* c = nameOf(element);
        std::size_t left = element.length();
        while (left >= 4) {
            mix(h, widened(c[3]) | ((widened(c[2]) | ((widened(c[1]) | (widened(c[0]) << 8)) << 8)) << 8));
            c += 4;
            left -= 4;
        }
        if (left >= 2) {
            mix(h, widened(c[1]) | (widened(c[0]) << 8));
            c += 2;
            left -= 2;
        }
        if (left == 1)
            mix(h, widened(c[0]));
    }
    return h;
}

} // namespace Junctra
