// The start-up's class registry against the product's class files: a class
// registered under another name than its file declares would be built as a
// plain object, without its behaviour.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "presets/tools/ProductModel.h"
#include "program/ModelClasses.h"

namespace {

TEST(ModelClasses, EveryRegisteredClassCarriesItsClassFilesName)
{
    std::map<unsigned, std::string> fileNames;
    for (const OV2::productdata::ClassFile& file : OV2::productdata::classFiles())
        fileNames[file.classId] = file.className;

    std::set<unsigned> seen;
    for (const ModelClass& entry : modelClasses()) {
        EXPECT_TRUE(seen.insert(entry.classId).second) << "registered twice: " << entry.classId;
        EXPECT_TRUE((entry.objectCreator == nullptr) != (entry.vdCreator == nullptr)) << entry.classId;
        const auto file = fileNames.find(entry.classId);
        if (file != fileNames.end()) {
            EXPECT_EQ(file->second, entry.className) << entry.classId;
        }
    }
    // The product's behaviour classes are all there.
    for (unsigned id :
         {1700u, 1701u, 1702u, 1705u, 1706u, 1707u, 1708u, 1710u, 1712u, 1714u, 1720u, 1722u, 1725u, 1731u, 1732u, 1100u})
        EXPECT_EQ(1u, seen.count(id)) << id;
}

} // namespace
