#ifndef TOLVANE_DSPCMDFILES_H
#define TOLVANE_DSPCMDFILES_H

#include <string>

class TiXmlDocument;

// The files a dspcmd client names: plain names inside one documents folder on
// flash, so a client on the network can neither read nor write anything else.
namespace DspcmdFiles {

constexpr const char* kDocumentsFolder = "/mnt/nandfs/dspcmd";

// Not empty, no path separator, no "..", no control character, not ".".
bool IsPlainName(std::string const& name);
// The host path of a plain name in the documents folder.
std::string HostPath(std::string const& name);
// Writes the document through a temporary file in the same folder, synced
// and renamed over the old file: false, with the old file untouched, when any
// step fails. Creates the documents folder when it is missing.
bool SaveReplacing(TiXmlDocument& document, std::string const& path);

} // namespace DspcmdFiles

#endif
