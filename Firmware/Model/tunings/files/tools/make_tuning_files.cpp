// Stores the product's speaker tunings and amplifier data in a flash tree:
// every "<name>.xml" of the source's SpeakerTunings and AmplifierData folders
// becomes the scrambled container "<name>.hdf", written as the factory copy
// (usr/factorytunings, usr/factoryAmpData) and as the unit's working copy
// (pelkoftp/SpeakerTunings, pelkoftp/AmplifierData). Containers already in
// those folders are replaced, so the tree holds exactly the source's files.
// Each file is read back through the database's reader before the tool
// reports success.
//
//   make-tuning-files <source folder> <flash root>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "database/WizardInfo.h"
#include "files/TuningContainer.h"
#include "xml/ticpp.h"

namespace fs = std::filesystem;

namespace {

struct Kind {
    const char* source;     // folder below the source folder
    const char* root;       // root element every file must have
    const char* factory;    // folders below the flash root
    const char* working;
};

const Kind kKinds[] = {
    {"SpeakerTunings", "SpeakerTuning", "usr/factorytunings", "pelkoftp/SpeakerTunings"},
    {"AmplifierData", "AmplifierData", "usr/factoryAmpData", "pelkoftp/AmplifierData"},
};

std::vector<fs::path> filesWithExtension(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(folder))
        return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The container at path holds exactly the text of source, with the root.
bool readsBack(const fs::path& path, const std::string& text, const char* root)
{
    try {
        const std::string stored = OV2::readTuningText(path.string(), "check failed");
        ticpp::Document document;
        document.Parse(stored);
        return stored == text && document.FirstChildElement()->Value() == root;
    } catch (const std::exception& error) {
        std::cerr << path.string() << ": " << error.what() << std::endl;
        return false;
    }
}

bool storeKind(const fs::path& source, const fs::path& flash, const Kind& kind)
{
    const std::vector<fs::path> sources = filesWithExtension(source / kind.source, ".xml");
    if (sources.empty()) {
        std::cerr << "No .xml files in " << (source / kind.source).string() << std::endl;
        return false;
    }
    for (const char* folder : {kind.factory, kind.working}) {
        const fs::path target = flash / folder;
        fs::create_directories(target);
        for (const fs::path& old : filesWithExtension(target, ".hdf"))
            fs::remove(old);
        for (const fs::path& file : sources) {
            const std::string name = file.stem().string() + ".hdf";
            if (!OV2::WizardInfo::checksumFile(file.string(), (target / name).string(), name, true)) {
                std::cerr << "Cannot write " << (target / name).string() << std::endl;
                return false;
            }
            const std::string text = OV2::readTuningText(file.string(), "");
            if (!readsBack(target / name, text, kind.root)) {
                std::cerr << "Does not read back: " << (target / name).string() << std::endl;
                return false;
            }
        }
        std::cout << sources.size() << " files in " << target.string() << std::endl;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make-tuning-files <source folder> <flash root>" << std::endl;
        return 2;
    }
    try {
        for (const Kind& kind : kKinds)
            if (!storeKind(argv[1], argv[2], kind))
                return 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
    return 0;
}
