#ifndef OV2_TESTS_XMLTESTSUPPORT_H
#define OV2_TESTS_XMLTESTSUPPORT_H

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "laws/ControlLawFactory.h"
#include "objects/PyxObjectFactory.h"
#include "objects/VDFactory.h"
#include "structure/StructureMember.h"
#include "xml/ticpp.h"

namespace OV2 {
namespace testing {

// An XML snippet parsed in memory; its first element is the one under test.
class Snippet {
public:
    explicit Snippet(const std::string& xml) { m_document.Parse(xml); }
    const ticpp::Element& root() const { return *m_document.FirstChildElement(); }

private:
    ticpp::Document m_document;
};

// Readers of class files look control laws up in the registry: every test
// starts from the built-in laws and leaves the registry empty.
class LawRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ControlLawFactory::shutdown();
        ControlLawFactory::startup();
    }
    void TearDown() override { ControlLawFactory::shutdown(); }
};

// Class files and designs register with the process-wide object and VD
// factories: such tests leave them empty however they end.
class ClassRegistryTest : public LawRegistryTest {
protected:
    void TearDown() override
    {
        PyxObjectFactory::shutdown();
        VDFactory::shutdown();
        PyxObjectFactory::getNameMap().clear();
        VDFactory::getNameMap().clear();
        LawRegistryTest::TearDown();
    }
};

// A plain container member that receives what a reader appends.
class HolderMember : public StructureMember {
public:
    uint32_t getMemberType() const override { return 2; }
};

// The text of what the call throws, or "<no exception>".
template <class Call> std::string messageOf(Call call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no exception>";
}

// True when the text ends with the suffix.
inline bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace testing
} // namespace OV2

#endif
