#ifndef OV2_DAPARSER_H
#define OV2_DAPARSER_H

#include <string>

#include "parsers/CParser.h"

namespace ticpp {
class Document;
}

namespace OV2 {

class DeviceAbstractionInterface;

// Reads a device-abstraction file: one type with its typed parameters, its
// signal ports and its default properties, as a new DeviceAbstractionInterface
// owned by the caller. Stateless. A file that fails returns nothing: the
// XML layer's errors pass unchanged, a duplicate id is the interface's
// DuplicateDAParameterException, a bad matrix size an OV2Exception.
class DAParser : public CParser {
public:
    // Loads and reads the file.
    DeviceAbstractionInterface* pParseDefinitionFile(const std::string& fileName) const;
    DeviceAbstractionInterface* pParseDefinitionFile(const ticpp::Document& document) const;
    // Reads XML text held in memory; every failure comes out as an
    // OV2Exception carrying the original text.
    DeviceAbstractionInterface* vParseDefinitionData(const std::string& text) const;

    // The elements of one parameter word (element type T) and of the port words.
    template <class T>
    void vParseParameterSection(const ticpp::Element& root, const std::string& word,
                                DeviceAbstractionInterface& deviceInterface) const;
    template <class T>
    void vParseIOSection(const ticpp::Element& root, const std::string& word,
                         DeviceAbstractionInterface& deviceInterface, bool isInput) const;
};

} // namespace OV2

#endif
