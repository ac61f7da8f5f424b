#ifndef OV2_RECORDXML_H
#define OV2_RECORDXML_H

// Reading and writing rules shared by the tuning and amplifier records: how
// an attribute becomes a field, and how a field becomes an attribute of a
// one-line record text.

#include <cstdint>
#include <string>

#include "text/PyxString.h"
#include "xml/ticpp.h"

namespace OV2 {

// Text attribute: the whole value; an absent attribute keeps the field.
void readText(const ticpp::Element& element, const char* name, PyxString& field);
// Number attributes: a leading number of the text; a text without one (the
// empty text, a minus sign ahead of an unsigned number) is ticpp::Exception;
// absent keeps the field.
void readUnsigned(const ticpp::Element& element, const char* name, uint32_t& field);
void readFloat(const ticpp::Element& element, const char* name, float& field);
// Flag attribute: true exactly for the text "True"; anything else or absent is false.
void readFlag(const ticpp::Element& element, const char* name, bool& field);
// A "Frequency" attribute in hertz: a text holding "kHz" is scaled by 1000.
void readFrequency(const ticpp::Element& element, float& field);
// A "Time" attribute in milliseconds: a text holding "us" is divided by 1000.
void readTime(const ticpp::Element& element, float& field);

// Parses text as a document and hands its first element to read when the
// element is named root. False on any failure (what was read stays).
template <class Read> bool parseRecordText(const std::string& text, const char* root, Read read)
{
    try {
        ticpp::Document document;
        document.Parse(text);
        ticpp::Element* element = document.FirstChildElement();
        if (element->Value() == root)
            read(*element);
        return true;
    } catch (...) {
        return false;
    }
}

// Builds a record text: "<Name", the attributes, "/>". Texts are written
// with the XML entities of & < > ' " so any brand or model reads back.
class RecordTextWriter {
public:
    explicit RecordTextWriter(const char* element);
    RecordTextWriter& text(const char* name, const std::string& value);
    RecordTextWriter& textIfSet(const char* name, const std::string& value);
    RecordTextWriter& number(const char* name, uint32_t value);
    RecordTextWriter& numberIfSet(const char* name, uint32_t value);
    RecordTextWriter& number(const char* name, float value);
    RecordTextWriter& flag(const char* name, bool value);
    // Appends a fixed piece of text as it stands.
    RecordTextWriter& raw(const char* piece);
    void finish(PyxString& out);

private:
    std::string m_text;
};

// The text with & < > ' " written as XML entities.
std::string escapeXml(const std::string& text);

} // namespace OV2

#endif
