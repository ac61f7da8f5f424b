#ifndef CONTROLLER_TESTS_SCREENS_SCREENSRIG_H
#define CONTROLLER_TESTS_SCREENS_SCREENSRIG_H

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontpanel/FrontPanelIds.h"
#include "menus/framework/IEditor.h"
#include "raster/TextBoxRecorder.h"
#include "tests/support/LcdFrame.h"

class MainMode;
class ModelMailBox;
class Supervisor;

namespace ControllerTest {
class ModelProgramRig;
class PublishedFakes;
} // namespace ControllerTest

namespace ScreensTest {

// One screen as the LCD showed it, with what breaks the layout rules of its
// texts (TextLayoutFindings).
struct Shot {
    std::string name;
    ControllerTest::LcdFrame frame;
    std::vector<std::string> findings;
};

// The program's supervisor and its modes in this process, on the model
// program (nodsp, on a copy of the whole flash tree: the product's data)
// over its TCP console, started on first use and kept for the test
// program. The main mode is entered as at power-up and its display thread
// stopped, so that only the test draws; a recorder takes the boxes of the
// texts drawn on the LCD and the ink of its pictures.
class ScreensRig {
public:
    static ScreensRig& Get();
    // Ends the modes, the connection and the model; for the end of the program.
    static void Release();

    ::Supervisor& Units() { return *supervisor; }
    MainMode& Mode();
    ModelMailBox& Mailbox() { return *mailbox; }
    std::string const& FlashRoot() const;

    // A key pressed and released, held, or the encoder turned, delivered to
    // the current mode as the front-panel link delivers them; then Settle.
    void Press(KEY_ID key);
    void Hold(KEY_ID key);
    void Turn(int steps);
    // Waits until the model has answered everything sent to it so far.
    bool Settle();
    // Sets a state variable of the model to a text (an empty object name
    // leaves the object out of the path), then Settle.
    void SetModelText(std::string const& vd, std::string const& object, std::string const& sv, std::string const& text);
    // The enumeration texts of a state variable of the model.
    std::vector<std::string> ModelEnums(std::string const& vd, std::string const& object, std::string const& sv);
    // Enters a mode (1 technician, 3 main, 4 lock-out), its display thread
    // stopped for the main mode.
    void Enter(int mode);

    // The main mode's screen drawn as its display cycle draws it.
    Shot ModeScreen(std::string const& name);
    // A screen drawn by the function on a cleared LCD, then sent.
    Shot Drawn(std::string const& name, std::function<void()> const& draw);

    ~ScreensRig();

private:
    ScreensRig();
    Shot Checked(std::string const& name);

    std::unique_ptr<ControllerTest::ModelProgramRig> model;
    std::unique_ptr<ControllerTest::PublishedFakes> fakes;
    std::shared_ptr<ModelMailBox> mailbox;
    std::unique_ptr<::Supervisor> supervisor;
    TextBoxRecorder recorder;
    unsigned long ticks = 0;
};

// The findings that are the screens' own layout rather than faults, each
// exactly as the check words it, for the one place it is met:
// - every PEQ block's page draws its heading in the 5 x 8 font at (0, 0);
//   beside the room EQ's "Tunora" box its last letter ends one column
//   before the box;
// - the processing diagram's Tunora and Fenrix blocks clip their labels,
//   longer than the blocks, by the blocks' windows.
namespace LayoutsOwn {
inline const std::string kPeqHeadingBesideTunora =
    "\"Tunora\" (101,1)-(127,5) touches \"PARAMETRIC EQ MENU\" (0,1)-(100,7)";
inline const std::string kTunoraLabelClipped = "\"TUNORA\" (21,16)-(24,55) leaves its window (20,25)-(25,47)";
inline const std::string kFenrixLabelClipped = "\"FENRIX\" (31,16)-(34,55) leaves its window (30,25)-(35,47)";
} // namespace LayoutsOwn

// The shots of one test: each screen's findings, but for the layout's own,
// are reported as one failure naming the screen, and its frame is written
// as a PNG sheet beside the golden sheets (screens-<name>.png). With
// PELKO_SCREEN_SHOTS set to a folder, every screen's frame is written there.
class ScreenLog {
public:
    void Add(Shot const& shot);
    std::size_t Screens() const { return count; }
    // The names of the screens taken, in order.
    std::vector<std::string> const& Names() const { return names; }
    // The layout's own findings the screens met.
    std::set<std::string> const& LayoutsOwnMet() const { return layoutsOwn; }

private:
    std::size_t count = 0;
    std::vector<std::string> names;
    std::set<std::string> layoutsOwn;
};

// Walks every page reachable from the current top page of a menu with
// SELECT (a page that opens another), the encoder (the next row) and BACK,
// taking a shot of each state: a row page in browse and edit mode, every
// row of a list. top and depth give the menu's top page and how many pages
// its stack holds.
class MenuWalk {
public:
    MenuWalk(ScreensRig& rig, ScreenLog& log, std::function<IEditor*()> top, std::function<std::size_t()> depth)
        : m_rig(rig), m_log(log), m_top(std::move(top)), m_depth(std::move(depth)),
          m_shoot([&rig](std::string const& name) { return rig.ModeScreen(name); })
    {
    }
    // pressSelect false: the pages act on SELECT (recall, store) and are
    // only scrolled.
    void Walk(std::string const& name, bool pressSelect = true, int level = 0);
    // The most rows a page is scrolled through (48, enough for the longest
    // menu page).
    MenuWalk& Rows(int rows)
    {
        m_rows = rows;
        return *this;
    }
    // How a screen is taken (the main mode's display cycle unless set).
    MenuWalk& Shoot(std::function<Shot(std::string const&)> shoot)
    {
        m_shoot = std::move(shoot);
        return *this;
    }

private:
    ScreensRig& m_rig;
    ScreenLog& m_log;
    std::function<IEditor*()> m_top;
    std::function<std::size_t()> m_depth;
    int m_rows = 48;
    std::function<Shot(std::string const&)> m_shoot;
};

} // namespace ScreensTest

#endif
