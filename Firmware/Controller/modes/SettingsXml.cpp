/*
 * Reads a settings document into a status and a root element, and writes one from a list of names
 * and values. The reader checks the root's name but not its namespace. The writer builds the whole
 * text in memory before it hands it to replaceFile, and both find the file through flashPath.
 */
#include "modes/SettingsXml.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "flash/DurableFile.h"
#include "flash/FlashPath.h"

const char* const kSettingsNamespace = "http://www.pelkoaudio.example/Pelko/Settings";

SettingsFile::SettingsFile(const std::string& unitPath)
{
    const std::string path = Platform::flashPath(unitPath);
    struct stat info {};
    // Only ENOENT counts as missing. Any other stat failure goes on to the load attempt.
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        m_status = Status::Missing;
        return;
    }
    try {
        m_document = std::make_unique<ticpp::Document>(path);
        m_document->LoadFile();
        const ticpp::Element* root = m_document->FirstChildElement(false);
        if (root != nullptr && root->Value() == "Pelko") {
            // Points into m_document, which must therefore live as long as the root is used.
            m_root = root;
            m_status = Status::Loaded;
            return;
        }
        std::fprintf(stderr, "%s: the root element is not \"Pelko\"; the file is left as it is\n", unitPath.c_str());
    } catch (const ticpp::Exception& error) {
        std::fprintf(stderr, "%s cannot be read (%s); the file is left as it is\n", unitPath.c_str(), error.what());
    }
    // Reached after an absent or wrong root and after an exception; a good load has already
    // returned.
    m_status = Status::Unreadable;
}

bool SaveSettingsFile(const std::string& unitPath, const std::vector<std::pair<std::string, std::string>>& elements)
{
    // An element without a name would make the whole file unreadable.
    for (const auto& element : elements) {
        if (element.first.empty()) {
            std::fprintf(stderr, "%s was not saved: a setting has no element name\n", unitPath.c_str());
            return false;
        }
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Pelko xmlns=\"";
    text += kSettingsNamespace;
    text += "\">\n";
    for (const auto& element : elements)
        text += "    <" + element.first + ">" + element.second + "</" + element.first + ">\n";
    text += "</Pelko>\n";
    std::string failure;
    if (Platform::replaceFile(Platform::flashPath(unitPath), text.data(), text.size(), failure))
        return true;
    std::fprintf(stderr, "%s was not saved: %s\n", unitPath.c_str(), failure.c_str());
    return false;
}
