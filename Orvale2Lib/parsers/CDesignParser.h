#ifndef OV2_CDESIGNPARSER_H
#define OV2_CDESIGNPARSER_H

#include <list>
#include <string>

#include "parsers/CParser.h"

namespace ticpp {
class Document;
}

namespace OV2 {

class CPOParser;
class ConfigObjectInstance;
class Configuration;

// Reads a design file: inline class definitions are registered as they are
// met, and every Device element becomes one Configuration appended to the
// caller's list (nothing is activated here). The grammar inside a Device is
// the class-file reader's, which must outlive this reader. Failures
// propagate; the list keeps what was appended before one.
class CDesignParser : public CParser {
public:
    explicit CDesignParser(const CPOParser& classReader) : m_classReader(classReader) {}
    ~CDesignParser() override = default;

    void vParseFile(const std::string& path, std::list<Configuration>& configurations) const;
    void vParseString(const std::string& xml, std::list<Configuration>& configurations) const;
    // The first "Design" element, which must have Version 1.
    virtual void vParse(std::list<Configuration>& configurations, ticpp::Document& document) const;
    // Appends to the instance one child read from the text's first
    // "ProcessingObjectInstance" element, as an object of VD 0.
    void vParseObjectString(const std::string& xml, ConfigObjectInstance& instance) const;

private:
    const CPOParser& m_classReader;
};

} // namespace OV2

#endif
