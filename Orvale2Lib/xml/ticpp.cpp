/*
 * Puts typed wrappers around a TinyXML tree and turns failed lookups, conversions and loads into
 * Exceptions. A Document owns the tree and a map from tree element to wrapper; a Node or Iterator
 * asks TinyXML for the next element and gets its wrapper through Document::wrap. LoadFile or Parse
 * must run before there are children to walk, and both drop the earlier wrappers first. Typed
 * reads go through FromString in the header, which takes numbers from a per-thread stream and
 * 8-bit integers through the operators defined here.
 */
#include "xml/ticpp.h"

#include <cctype>
#include <limits>
#include <ostream>

#include <tinyxml.h>

#include "xml/TinyXmlInput.h"

namespace ticpp {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A 16-bit number of the signedness wanted that must also fit the 8-bit type.
template <class Wide, class Narrow> std::istream& extractByte(std::istream& in, Narrow& value)
{
    // The caller's value is written only on success; a failed read leaves it as it was.
    Wide wide = 0;
    if constexpr (std::is_unsigned_v<Wide>) {
        // The sentry skips leading white space, so peek sees the number's first character.
        const std::istream::sentry ok(in);
        if (!ok)
            return in;
        if (in.peek() == '-') {
            // The platform would wrap "-1" into 65535: only a zero may follow.
            long negative = 0;
            // "-0" stores 0 and "-1" sets failbit; "-x" already fails in the extraction, so
            // neither branch touches the value.
            if (in >> negative && negative != 0)
                in.setstate(std::ios::failbit);
            else if (!in.fail())
                value = 0;
            return in;
        }
    }
    if (!(in >> wide))
        return in;
    const int number = wide;
    // 300 fits the 16-bit type but not the 8-bit one and fails here; 70000 has already failed in
    // the extraction above.
    if (number < std::numeric_limits<Narrow>::min() || number > std::numeric_limits<Narrow>::max()) {
        in.setstate(std::ios::failbit);
        return in;
    }
    value = static_cast<Narrow>(wide);
    return in;
}

} // namespace

// As plain functions these win overload resolution against the standard library's templates, which
// would read a single character.
std::istream& operator>>(std::istream& in, signed char& value) { return extractByte<int16_t>(in, value); }

std::istream& operator>>(std::istream& in, unsigned char& value) { return extractByte<uint16_t>(in, value); }

std::ostream& operator<<(std::ostream& out, signed char value) { return out << static_cast<short>(value); }

std::ostream& operator<<(std::ostream& out, unsigned char value) { return out << static_cast<unsigned short>(value); }

namespace detail {

bool startsNegative(const std::string& text)
{
    // The cast matters: isspace is undefined for a negative char, which bytes above 127 can be.
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            return c == '-';
    }
    // Empty or blank text is not negative; FromString goes on to the extraction, which then fails.
    return false;
}

bool isNegativeZero(const std::string& text)
{
    // Extraction without digits, as from "-", fails but stores 0, so the stream is tested before
    // the number.
    long long number = 1;
    return (numberStream(text) >> number) && number == 0;
}

std::istringstream& numberStream(const std::string& text)
{
    // One stream per thread: the next call on the same thread replaces the text, so a caller must
    // finish reading before anything else asks for the stream.
    thread_local std::istringstream in;
    in.str(text);
    // str() keeps the old state bits; the end-of-file bit left by the previous number would make
    // the next extraction fail.
    in.clear();
    in.flags(std::ios_base::skipws | std::ios_base::dec);
    in.width(0);
    return in;
}

} // namespace detail

// --- Base ------------------------------------------------------------------

int Base::Row() const { return m_item == nullptr ? 0 : m_item->Row(); }

void Base::throwConversion(const std::string& text) { throw Exception("Could not convert " + quoted(text)); }

// Extraction with >> would cut "two words" to "two" and fail on empty text, hence the plain copy.
template <> void Base::FromString<std::string>(const std::string& text, std::string* out) { *out = text; }

template <> void Base::FromString<OV2::PyxString>(const std::string& text, OV2::PyxString* out) { *out = text; }

// --- Node ------------------------------------------------------------------

Node::Node(const TiXmlNode* node, Document* document) : Base(node), m_node(node), m_document(document) {}

// Keeps the node used for navigation and the item Row asks on the same TinyXML object.
void Node::setNode(const TiXmlNode* node)
{
    m_node = node;
    setItem(node);
}

std::string Node::Value() const { return m_node->ValueStr(); }

// Null stays null, so "no such element" reaches the caller and never becomes a key in the
// document's map.
Element* Node::wrap(const TiXmlElement* element) const
{
    return element == nullptr ? nullptr : m_document->wrap(element);
}

Element* Node::FirstChildElement(bool throwIfNoChildren) const
{
    Element* child = wrap(m_node->FirstChildElement());
    // describe is virtual: the message names the element with its line, or the document.
    if (child == nullptr && throwIfNoChildren)
        throw Exception("No child element in " + describe());
    return child;
}

Element* Node::FirstChildElement(const std::string& value, bool throwIfNoChildren) const
{
    Element* child = wrap(m_node->FirstChildElement(value.c_str()));
    if (child == nullptr && throwIfNoChildren)
        throw Exception("Child element " + quoted(value) + " not found in " + describe());
    return child;
}

Element* Node::NextSiblingElement(bool throwIfNoSiblings) const
{
    Element* sibling = wrap(m_node->NextSiblingElement());
    if (sibling == nullptr && throwIfNoSiblings)
        throw Exception("No sibling element after " + describe());
    return sibling;
}

// Siblings with other tag names are skipped. The null given when not asked to throw is what ends
// an Iterator's walk.
Element* Node::NextSiblingElement(const std::string& value, bool throwIfNoSiblings) const
{
    Element* sibling = wrap(m_node->NextSiblingElement(value.c_str()));
    if (sibling == nullptr && throwIfNoSiblings)
        throw Exception("Sibling element " + quoted(value) + " not found after " + describe());
    return sibling;
}

// --- Element ---------------------------------------------------------------

Element::Element(const TiXmlElement* element, Document* document) : Node(element, document), m_element(element) {}

std::string Element::describe() const
{
    return "element " + quoted(m_element->ValueStr()) + " at line " + std::to_string(Row());
}

std::string Element::GetAttribute(const std::string& name) const
{
    // TinyXML gives null for an absent attribute, and a std::string must not be built from null.
    // Absent and empty look alike in the result; HasAttribute tells them apart.
    const char* text = m_element->Attribute(name.c_str());
    return text == nullptr ? std::string() : std::string(text);
}

bool Element::HasAttribute(const std::string& name) const { return m_element->Attribute(name.c_str()) != nullptr; }

std::string Element::GetText(bool throwIfNotFound) const
{
    // TinyXML looks only at the first child node: text that follows a child element or a comment
    // counts as missing.
    const char* text = m_element->GetText();
    if (text == nullptr) {
        if (throwIfNotFound)
            throw Exception("Text missing in " + describe());
        return std::string();
    }
    return text;
}

void Element::throwMissingAttribute(const std::string& name) const
{
    throw Exception("Attribute " + quoted(name) + " missing in " + describe());
}

// Takes the place of the Exception from FromString, which knows the text but not the attribute or
// element it came from.
void Element::throwAttributeConversion(const std::string& name, const std::string& text) const
{
    throw Exception("Attribute " + quoted(name) + " of " + describe() + ": could not convert " + quoted(text));
}

void Element::throwTextConversion(const std::string& text) const
{
    throw Exception("Text of " + describe() + ": could not convert " + quoted(text));
}

// --- Document --------------------------------------------------------------

Document::Document() : Document(std::string()) {}

// The Node base is built before the tree exists, so it starts with null and only stores the
// pointer to this document; the body then sets the real node.
Document::Document(const std::string& documentName)
    : Node(nullptr, this), m_name(documentName), m_document(std::make_unique<TiXmlDocument>(documentName.c_str()))
{
    setNode(m_document.get());
}

// Defined here, where TiXmlDocument is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Document::~Document() = default;

std::string Document::describe() const { return "document " + quoted(m_name); }

Element* Document::wrap(const TiXmlElement* element)
{
    // The first request for an element creates an empty slot, filled below; later requests return
    // the same pointer, which lets iterators compare by address. Even const navigation writes to
    // this map, so threads must not walk one document at the same time without a lock.
    std::unique_ptr<Element>& wrapper = m_elements[element];
    // Element's constructor is private, open to Document as a friend but not to make_unique.
    if (!wrapper)
        wrapper.reset(new Element(element, this));
    return wrapper.get();
}

void Document::throwParseError(const std::string& what) const
{
    throw Exception(what + ": " + m_document->ErrorDesc() + " (line " + std::to_string(m_document->ErrorRow()) +
                    ", column " + std::to_string(m_document->ErrorCol()) + ")");
}

// The file is read here rather than by TinyXML, so its text ends safely
// (see TinyXmlInput.h).
void Document::LoadFile()
{
    // Wrappers point into the tree that loading deletes, and a new element could land on an old
    // address and find a stale wrapper. Element pointers obtained earlier are invalid from here
    // on.
    m_elements.clear();
    if (!loadXmlFile(*m_document, m_name))
        throwParseError("Could not load " + quoted(m_name));
}

void Document::Parse(const std::string& xml)
{
    // Cleared first for the same reason as in LoadFile. The parser helper takes its text by value,
    // so the caller's string is not changed.
    m_elements.clear();
    if (!parseXmlText(*m_document, xml))
        throwParseError("Could not parse the XML text");
}

// --- Attribute and iterators -----------------------------------------------

Attribute::Attribute(const TiXmlAttribute* attribute) : Base(attribute), m_attribute(attribute) {}

std::string Attribute::Name() const { return m_attribute->NameTStr(); }

Iterator<Element> Iterator<Element>::begin(const Node* parent) const
{
    Iterator first(m_value);
    // Only the tag name is taken from this iterator, not its position; an empty name means all
    // children. Without a match the null pointer equals end().
    first.m_current = m_value.empty() ? parent->FirstChildElement(false) : parent->FirstChildElement(m_value, false);
    return first;
}

Iterator<Element>& Iterator<Element>::operator++()
{
    // Must not be called at the end, where m_current is null.
    m_current = m_value.empty() ? m_current->NextSiblingElement(false) : m_current->NextSiblingElement(m_value, false);
    return *this;
}

Iterator<Attribute> Iterator<Attribute>::begin(const Element* parent) const
{
    Iterator first;
    // An element without attributes gives a null attribute, which compares equal to end().
    first.m_current = Attribute(parent->m_element->FirstAttribute());
    return first;
}

Iterator<Attribute>& Iterator<Attribute>::operator++()
{
    // Needs a current attribute; after the last one Next gives null, and the walk ends.
    m_current = Attribute(m_current.m_attribute->Next());
    return *this;
}

} // namespace ticpp
