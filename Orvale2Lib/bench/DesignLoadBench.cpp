// Times loading a design N times: its DA files, class files and design file
// read and the first configuration activated into a fresh device, as the
// model's start-up does. Prints the time per load and the process's peak
// resident memory before and after the loads (a growth that follows N
// points at a leak).
// Usage: orvale2_design_bench [loads] [folder with DA/, PO/, Config/ and the design file name]

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "config/Configuration.h"
#include "objects/Device.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/Node.h"
#include "objects/PyxObjectFactory.h"
#include "objects/Startup.h"
#include "objects/VDFactory.h"
#include "parsers/CDesignParser.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/CPOParser.h"
#include "parsers/DAParser.h"
#include "security/SecurityManager.h"
#include "security/User.h"

namespace fs = std::filesystem;

namespace {

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::vector<std::string> xmlFiles(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// One whole load into a fresh device; the classes are registered again each
// time, as at every start.
void loadOnce(const fs::path& folder, const std::string& design)
{
    OV2::SecurityManager security;
    security.addUser(OV2::User("operator", "op", 4)); // the users the test design gives rights to
    security.addUser(OV2::User("guest", "gu", 4));
    OV2::DeviceAbstractionFactory factory;
    OV2::Device device(1, 0x1234, 0x5678, "DEV1");
    device.setSecurityManager(&security);
    device.setDeviceAbstractionFactory(&factory);

    for (const std::string& file : xmlFiles(folder / "DA")) {
        std::unique_ptr<OV2::DeviceAbstractionInterface> type(OV2::DAParser().pParseDefinitionFile(file));
        if (factory.addInterface(type.get()))
            type.release();
    }
    OV2::CPOParser classes;
    OV2::CPOClassInfo info;
    for (const std::string& file : xmlFiles(folder / "PO"))
        classes.vParseDefinitionFile(info, file);
    std::list<OV2::Configuration> configurations;
    OV2::CDesignParser(classes).vParseFile((folder / "Config" / design).string(), configurations);
    if (configurations.empty())
        throw std::runtime_error("the design holds no device");
    configurations.front().activate(*device.getNode());
    device.getNode()->initDeviceAbstractions();
    device.getNode()->pushSVs();
    device.getNode()->destroy();
    factory.shutdown();
}

} // namespace

int main(int argc, char** argv)
{
    const int loads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::path(PELKO_BENCH_DESIGN_DIR);
    const std::string design = argc > 3 ? argv[3] : "TestDesign.xml";
    try {
        OV2::startup();
        loadOnce(folder, design); // warms the script engine and the caches
        const long before = peakKiB();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < loads; ++i)
            loadOnce(folder, design);
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        std::cout << loads << " loads of " << (folder / "Config" / design).string() << "\n"
                  << "time per load: " << elapsed.count() / loads << " us\n"
                  << "peak resident memory: " << before << " KiB after one load, " << peakKiB() << " KiB after "
                  << loads + 1 << "\n";
        OV2::shutdown();
    } catch (const std::exception& e) {
        std::cerr << "load failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
