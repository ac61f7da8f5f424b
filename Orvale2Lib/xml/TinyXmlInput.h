#ifndef OV2_TINYXMLINPUT_H
#define OV2_TINYXMLINPUT_H

#include <string>

class TiXmlDocument;

namespace ticpp {

// TinyXML takes a UTF-8 sequence whole by the length its first byte gives,
// also where the text ends inside it, and then goes on reading past the
// text's end. These hand it text that ends at its first NUL byte (as TinyXML
// reads it) with NUL bytes after it, so every such read stays inside the
// buffer: the parser stops at the first of them it lands on.

// Parses the text into the document (cleared first); false when it is not
// well-formed XML (the document holds TinyXML's error).
bool parseXmlText(TiXmlDocument& document, std::string text);

// Reads the file and parses it, line ends made as TinyXML's own file loading
// makes them (CR LF and a lone CR become LF); false when the file is no
// regular file or cannot be read, is empty or is not well-formed XML (the
// document holds the error).
bool loadXmlFile(TiXmlDocument& document, const std::string& path);

} // namespace ticpp

#endif
