/*
 * Holds the attribute readers and the text writer that the records share. The readers fill a field
 * from one attribute; the writer collects escaped attributes behind an opening tag until finish
 * closes the element. Both sides agree on "True" and "False" for flags.
 */
#include "records/RecordXml.h"

#include <sstream>

namespace OV2 {

// An absent attribute is no error and leaves the field as it was, so the record's default
// survives; readUnsigned and readFloat do the same.
void readText(const ticpp::Element& element, const char* name, PyxString& field)
{
    element.GetAttribute(name, &field, false);
}

void readUnsigned(const ticpp::Element& element, const char* name, uint32_t& field)
{
    element.GetAttribute(name, &field, false);
}

void readFloat(const ticpp::Element& element, const char* name, float& field)
{
    element.GetAttribute(name, &field, false);
}

// Unlike the other readers this one also sets the field when the attribute is absent, to false.
// Only the exact text "True" counts; "true" or "1" reads as false.
void readFlag(const ticpp::Element& element, const char* name, bool& field)
{
    field = element.HasAttribute(name) && element.GetAttribute(name) == "True";
}

namespace {
// Reads a number attribute and scales it when its text holds the unit word.
void readScaled(const ticpp::Element& element, const char* name, const char* unit, float scale, bool divide,
                float& field)
{
    if (!element.HasAttribute(name))
        return;
    // The work is done on a copy, so the field stays unchanged if reading the number throws.
    float value = field;
    element.GetAttribute(name, &value, false);
    if (element.GetAttribute(name).find(unit) != std::string::npos)
        value = divide ? value / scale : value * scale;
    field = value;
}
} // namespace

// "1.2 kHz" is stored as 1200, while a number without "kHz" is stored unscaled.
void readFrequency(const ticpp::Element& element, float& field)
{
    readScaled(element, "Frequency", "kHz", 1000.0f, false, field);
}

// Divides instead: "500 us" is stored as 0.5.
void readTime(const ticpp::Element& element, float& field) { readScaled(element, "Time", "us", 1000.0f, true, field); }

// Each source character is replaced once, so the ampersand of an entity just written is not
// escaped again.
std::string escapeXml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

RecordTextWriter::RecordTextWriter(const char* element) : m_text(std::string("<") + element) {}

RecordTextWriter& RecordTextWriter::text(const char* name, const std::string& value)
{
    m_text += std::string(" ") + name + "='" + escapeXml(value) + "'";
    return *this;
}

RecordTextWriter& RecordTextWriter::textIfSet(const char* name, const std::string& value)
{
    return value.empty() ? *this : text(name, value);
}

RecordTextWriter& RecordTextWriter::number(const char* name, uint32_t value)
{
    return text(name, std::to_string(value));
}

// Zero is left out; it reads back as zero only into a record whose field is still zero.
RecordTextWriter& RecordTextWriter::numberIfSet(const char* name, uint32_t value)
{
    return value == 0 ? *this : number(name, value);
}

// The stream's default precision keeps six significant digits: 1234567 is written as 1.23457e+06.
RecordTextWriter& RecordTextWriter::number(const char* name, float value)
{
    std::ostringstream out;
    out << value;
    return text(name, out.str());
}

RecordTextWriter& RecordTextWriter::flag(const char* name, bool value) { return text(name, value ? "True" : "False"); }

// Nothing is escaped or added, so the piece must bring its own leading space and quotes.
RecordTextWriter& RecordTextWriter::raw(const char* piece)
{
    m_text += piece;
    return *this;
}

void RecordTextWriter::finish(PyxString& out) { out = m_text + "/>"; }

} // namespace OV2
