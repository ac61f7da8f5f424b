#ifndef CONTROLLER_MODES_SETTINGSXML_H
#define CONTROLLER_MODES_SETTINGSXML_H

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "xml/ticpp.h"

// The controller's two small settings files on flash: an XML declaration, a
// root "Pelko" with the settings namespace, and one element per setting
// holding its value as text.

// The namespace the root carries; readers never look at it.
extern const char* const kSettingsNamespace;

// One settings file as read from flash.
class SettingsFile {
public:
    enum class Status {
        Missing,    // no file at the path
        Unreadable, // a file, but not a settings file we can read (left in place)
        Loaded,
    };

    // Reads the file at the unit path ("/mnt/nandfs/..."); an unreadable one
    // is reported on standard error.
    explicit SettingsFile(const std::string& unitPath);

    Status status() const { return m_status; }
    // The root "Pelko"; null unless loaded.
    const ticpp::Element* root() const { return m_root; }

private:
    std::unique_ptr<ticpp::Document> m_document;
    const ticpp::Element* m_root = nullptr;
    Status m_status = Status::Missing;
};

// Replaces the file at the unit path by a settings document holding the
// elements in the given order, durably (temporary file, sync, rename). A
// failure, and an element with an empty name, is reported on standard error
// and returns false; the old file then stays as it was.
bool SaveSettingsFile(const std::string& unitPath, const std::vector<std::pair<std::string, std::string>>& elements);

// The text a setting is written as: default stream formatting (so whole
// floats have no decimals).
template <class T> std::string SettingToString(T value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

#endif
