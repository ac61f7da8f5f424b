// Removal of superseded versions of a tuning or amplifier file. A file named
// "Base_YYYY_MM_DD_hh_mm.xml" (or ".hdf") is a dated version of "Base"; of
// several versions only the newest one that reads and passes its check stays.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>

#include "database/WizardInfo.h"
#include "files/TuningContainer.h"

namespace OV2 {

namespace fs = std::filesystem;

namespace {
// A field's leading decimal digits, saturating; false when it has none.
bool leadingNumber(const std::string& text, unsigned int& value)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    unsigned long long number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        number = std::min<unsigned long long>(number * 10 + unsigned(c - '0'), 0xFFFFFFFFull);
    }
    value = static_cast<unsigned int>(number);
    return true;
}

// The last five underscore-separated fields of the stem are digits only.
bool hasDigitFields(const std::string& stem)
{
    std::size_t end = stem.size();
    for (int field = 0; field < 5; ++field) {
        const std::size_t underscore = stem.rfind('_', end == 0 ? 0 : end - 1);
        if (underscore == std::string::npos || underscore + 1 >= end)
            return false;
        for (std::size_t i = underscore + 1; i < end; ++i) {
            if (stem[i] < '0' || stem[i] > '9')
                return false;
        }
        end = underscore;
    }
    return true;
}

bool isValidDate(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute)
{
    static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || hour > 23 || minute > 59)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const unsigned days = kDays[month - 1] + ((month == 2 && leap) ? 1 : 0);
    return day >= 1 && day <= days;
}

// The version reads, passes its container check and holds an XML element.
bool isReadableVersion(const std::string& path)
{
    try {
        ticpp::Document document;
        document.Parse(readTuningText(path, "check failed"));
        document.FirstChildElement();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void removeVersion(const std::string& path)
{
    std::cout << "Duplicate file found. Removing " << path << std::endl;
    std::error_code error;
    fs::remove(path, error);
    if (error)
        std::cout << "Could not delete " << path << std::endl;
}
} // namespace

bool WizardInfo::decodeFileName(const std::string& stem, std::string& base, unsigned int& year, unsigned int& month,
                                unsigned int& day, unsigned int& hour, unsigned int& minute)
{
    unsigned int* outputs[5] = {&minute, &hour, &day, &month, &year};
    int taken = 0;
    std::string field;
    for (std::size_t i = stem.size(); i-- > 0;) {
        if (stem[i] == '_' && taken < 5) {
            leadingNumber(field, *outputs[taken]);
            ++taken;
            field.clear();
        } else {
            field.insert(field.begin(), stem[i]);
        }
    }
    base = field;
    return taken == 5;
}

void WizardInfo::removeDuplicates(const std::string& folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return;

    // Each base name's dated versions, in listing order.
    std::map<std::string, std::vector<FileInfo>> versions;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!hasTuningExtension(name))
            continue;
        const std::string stem = name.substr(0, name.rfind('.'));
        std::string base;
        unsigned int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        if (!decodeFileName(stem, base, year, month, day, hour, minute) || !hasDigitFields(stem) ||
            !isValidDate(year, month, day, hour, minute))
            continue; // not named as a dated version: never deleted
        std::tm date{};
        date.tm_min = int(minute);
        date.tm_hour = int(hour);
        date.tm_mday = int(day);
        date.tm_mon = int(month) - 1;
        date.tm_year = int(year) - 1900;
        date.tm_isdst = 0;
        versions[base].push_back({folder + "/" + name, std::mktime(&date)});
    }

    for (auto& group : versions) {
        std::vector<FileInfo>& list = group.second;
        if (list.size() < 2)
            continue;
        // Newest first; of equal times the one listed first.
        std::stable_sort(list.begin(), list.end(),
                         [](const FileInfo& a, const FileInfo& b) { return std::difftime(a.time, b.time) > 0; });
        std::size_t keeper = 0;
        while (keeper < list.size() && !isReadableVersion(list[keeper].path)) {
            std::cout << "Could not read " << list[keeper].path << "; it replaces no older version" << std::endl;
            ++keeper;
        }
        for (std::size_t i = keeper + 1; i < list.size(); ++i)
            removeVersion(list[i].path);
    }
}

} // namespace OV2
