#ifndef OV2_TICPP_H
#define OV2_TICPP_H

// The project's thin C++ layer over TinyXML: read-only documents, elements,
// attributes and typed text conversions, failing with ticpp::Exception. It
// offers only what the design readers use; nothing here writes XML.

#include <cstdint>
#include <exception>
#include <istream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "text/PyxString.h"
#include "values/PyxBlock.h"
#include "values/StdStreamOperators.h"

class TiXmlAttribute;
class TiXmlBase;
class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

namespace ticpp {

// The XML layer's own failure: a missing element, attribute or text, a text
// that does not convert, a file that does not load or parse. Kept apart from
// the framework's OV2Exception so start-up can tell the two apart.
class Exception : public std::exception {
public:
    explicit Exception(const std::string& message) : m_message(message) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// The 8-bit integers are read as numbers, never as characters: a 16-bit
// number is extracted and must fit the 8-bit type, else the stream fails (a
// design value never wraps: 300 is no UByte). Written as numbers too.
std::istream& operator>>(std::istream& in, signed char& value);
std::istream& operator>>(std::istream& in, unsigned char& value);
std::ostream& operator<<(std::ostream& out, signed char value);
std::ostream& operator<<(std::ostream& out, unsigned char value);

class Base {
public:
    virtual ~Base() = default;

    // Formatted extraction of T from the whole text (leading white space
    // skipped, what follows a valid value ignored). Exception quoting the
    // text when no value of T can be read or the number does not fit T; a
    // minus sign ahead of an unsigned number is such a failure, not a wrap.
    template <class T> static void FromString(const std::string& text, T* out);

    // The 1-based line of the item in its document.
    int Row() const;

protected:
    explicit Base(const TiXmlBase* item = nullptr) : m_item(item) {}
    void setItem(const TiXmlBase* item) { m_item = item; }
    [[noreturn]] static void throwConversion(const std::string& text);

private:
    const TiXmlBase* m_item;
};

// Whole texts: taken unchanged, spaces included; never fail.
template <> void Base::FromString<std::string>(const std::string& text, std::string* out);
template <> void Base::FromString<OV2::PyxString>(const std::string& text, OV2::PyxString* out);

class Attribute;
class Document;
class Element;
template <class T> class Iterator;

// What documents and elements share: their word and their child elements.
class Node : public Base {
public:
    // The element's tag name; for a document its name.
    std::string Value() const;

    // The first child element (of that tag name); null, or Exception when
    // asked to throw, when there is none.
    Element* FirstChildElement(bool throwIfNoChildren = true) const;
    Element* FirstChildElement(const std::string& value, bool throwIfNoChildren = true) const;
    // The next sibling element (of that tag name), likewise.
    Element* NextSiblingElement(bool throwIfNoSiblings = true) const;
    Element* NextSiblingElement(const std::string& value, bool throwIfNoSiblings = true) const;
    // A word written in quotes must not turn into the boolean forms above.
    Element* FirstChildElement(const char* value, bool throwIfNoChildren = true) const
    {
        return FirstChildElement(std::string(value), throwIfNoChildren);
    }
    Element* NextSiblingElement(const char* value, bool throwIfNoSiblings = true) const
    {
        return NextSiblingElement(std::string(value), throwIfNoSiblings);
    }

protected:
    Node(const TiXmlNode* node, Document* document);
    void setNode(const TiXmlNode* node);
    const TiXmlNode* node() const { return m_node; }
    // "element "X" at line n", or the document's name, for messages.
    virtual std::string describe() const = 0;

private:
    Element* wrap(const TiXmlElement* element) const;
    const TiXmlNode* m_node;
    Document* m_document;
};

// One element. Elements are handed out by their document, which owns them:
// they stay valid for as long as the document lives.
class Element : public Node {
public:
    // The attribute's text, or the empty text when it is absent.
    std::string GetAttribute(const std::string& name) const;
    // Converts the attribute into value (FromString). An absent attribute is
    // an Exception naming it, or leaves value alone when not asked to throw.
    // A failed conversion is an Exception naming the attribute and quoting
    // the text.
    template <class T> void GetAttribute(const std::string& name, T* value, bool throwIfNotFound = true) const;
    bool HasAttribute(const std::string& name) const;

    // The element's text; an element without text is an Exception, or gives
    // the empty text when not asked to throw.
    std::string GetText(bool throwIfNotFound = true) const;
    // The text converted into value; without text as above, leaving value alone.
    template <class T> void GetText(T* value, bool throwIfNotFound = true) const;

private:
    friend class Document;
    friend class Iterator<Attribute>;
    Element(const TiXmlElement* element, Document* document);
    std::string describe() const override;
    [[noreturn]] void throwMissingAttribute(const std::string& name) const;
    [[noreturn]] void throwAttributeConversion(const std::string& name, const std::string& text) const;
    [[noreturn]] void throwTextConversion(const std::string& text) const;

    const TiXmlElement* m_element;
};

// A document loaded from a file or parsed from text. Not copyable: its
// elements point into it.
class Document : public Node {
public:
    Document();
    // The name is the file LoadFile reads and names the document in messages.
    explicit Document(const std::string& documentName);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() override;

    // Exception naming the file with the parser's description and position
    // when the file cannot be read or is not well-formed XML.
    void LoadFile();
    // The same for XML text held in memory.
    void Parse(const std::string& xml);

private:
    friend class Node;
    Element* wrap(const TiXmlElement* element);
    std::string describe() const override;
    [[noreturn]] void throwParseError(const std::string& what) const;

    std::string m_name;
    std::unique_ptr<TiXmlDocument> m_document;
    std::map<const TiXmlElement*, std::unique_ptr<Element>> m_elements;
};

// One attribute as an attribute iterator shows it.
class Attribute : public Base {
public:
    explicit Attribute(const TiXmlAttribute* attribute = nullptr);
    std::string Name() const;

private:
    template <class T> friend class Iterator;
    const TiXmlAttribute* m_attribute;
};

// Walks the child elements of a node, all of them or those of one tag name:
//   ticpp::Iterator<ticpp::Element> child("Enum");
//   for (child = child.begin(&parent); child != child.end(); ++child) ...
template <> class Iterator<Element> {
public:
    explicit Iterator(const std::string& value = std::string()) : m_value(value) {}
    Iterator begin(const Node* parent) const;
    Iterator end() const { return Iterator(m_value); }
    Iterator& operator++();
    Element* operator->() const { return m_current; }
    Element& operator*() const { return *m_current; }
    bool operator==(const Iterator& other) const { return m_current == other.m_current; }
    bool operator!=(const Iterator& other) const { return m_current != other.m_current; }

private:
    std::string m_value;
    Element* m_current = nullptr;
};

// Walks the attributes of an element in document order.
template <> class Iterator<Attribute> {
public:
    Iterator() = default;
    Iterator begin(const Element* parent) const;
    Iterator end() const { return Iterator(); }
    Iterator& operator++();
    const Attribute* operator->() const { return &m_current; }
    const Attribute& operator*() const { return m_current; }
    bool operator==(const Iterator& other) const { return m_current.m_attribute == other.m_current.m_attribute; }
    bool operator!=(const Iterator& other) const { return !(*this == other); }

private:
    Attribute m_current;
};

// ---------------------------------------------------------------------------

namespace detail {
// True when the text, after leading white space, starts with a minus sign.
bool startsNegative(const std::string& text);
// True when only a zero follows the minus sign ("-0").
bool isNegativeZero(const std::string& text);
// The calling thread's own input stream, holding text with the default
// formatting and a clear state. Numbers are read from it instead of from a
// new stream each: start-up converts many thousands of them, and building a
// stream costs far more than reading a number.
std::istringstream& numberStream(const std::string& text);
} // namespace detail

template <class T> void Base::FromString(const std::string& text, T* out)
{
    if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>) {
        if (detail::startsNegative(text)) {
            if (!detail::isNegativeZero(text))
                throwConversion(text);
            *out = 0;
            return;
        }
    }
    T value{};
    if constexpr (std::is_arithmetic_v<T>) {
        std::istringstream& in = detail::numberStream(text);
        in >> value;
        if (in.fail())
            throwConversion(text);
    } else {
        std::istringstream in(text);
        in >> value;
        if (in.fail())
            throwConversion(text);
    }
    *out = value;
}

template <class T> void Element::GetAttribute(const std::string& name, T* value, bool throwIfNotFound) const
{
    if (!HasAttribute(name)) {
        if (throwIfNotFound)
            throwMissingAttribute(name);
        return;
    }
    const std::string text = GetAttribute(name);
    try {
        FromString(text, value);
    } catch (const Exception&) {
        throwAttributeConversion(name, text);
    }
}

template <class T> void Element::GetText(T* value, bool throwIfNotFound) const
{
    const std::string text = GetText(throwIfNotFound);
    if (text.empty() && !throwIfNotFound)
        return;
    try {
        FromString(text, value);
    } catch (const Exception&) {
        throwTextConversion(text);
    }
}

} // namespace ticpp

#endif
