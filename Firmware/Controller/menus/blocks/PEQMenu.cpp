/*
 * Builds the PEQ menu's pages and its three root lists, and links every block's parameters to the
 * model and the mode. The lists of blocks and parameters are macros that take another macro as
 * argument, so numbering, filling, binding and copying in all expand from the same two lists and
 * cover the same records. The order of use is initialize for ranges and handler, reconfig for the
 * bindings, then OnEntry, which copies the proxies' values into the records before drawing.
 */
#include "menus/blocks/PEQMenu.h"

#include <exception>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <type_traits>

#include "menus/blocks/PEQEditor.h"
#include "menus/blocks/PEQMenuParams.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericMenuEditorDrawChild.h"
#include "modes/IModeEventHandler.h"
#include "modes/StateMutex.h"

namespace {

// Makes one constant per block, such as kPeqBlockPre, which serves as the row number in
// kPeqBlocks, so the index in the macro list must match that table's order.
#define PEQ_BLOCK_NUMBER(B, index) constexpr unsigned int kPeqBlock##B = index;
PEQ_MENU_BLOCKS(PEQ_BLOCK_NUMBER)
#undef PEQ_BLOCK_NUMBER

sMenuItem PeqBlockItem(unsigned int block, void** list)
{
    const std::string text = kPeqBlocks[block].itemText;
    // The item text is captured as a string of its own, while the title and the list are bound as
    // pointers and must outlive the item. The placeholder stands for the host, supplied when the
    // page is opened.
    return sMenuItem{[text] { return text; },
                     std::bind(EditorNew5<PEQEditor, char const*, void**, int, bool>, std::placeholders::_1,
                               kPeqBlocks[block].title, list, static_cast<int>(kPeqParamsPerBlock), false)};
}

// N is deduced from the array, so the item count cannot drift from its size. Only the array's
// address is bound, hence the arrays must be globals.
template <std::size_t N>

sMenuItem PeqRootItem(const char* text, sMenuItem (&items)[N])
{
    const std::string rootText = text;
    return sMenuItem{[rootText] { return rootText; },
                     std::bind(EditorNew6<GenericMenuEditorDrawChild, char const*, sMenuItem*, int, int, int>,
                               std::placeholders::_1, "", items, static_cast<int>(N), 3, 8)};
}

// Turns a table's float into the record's type. Types other than floating point pass through int,
// which cuts off the fraction: 0.5 becomes 0 and so false, where a direct cast to bool would give
// true.
template <class T>

T PeqFromTable(float v)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(v);
    else
        return static_cast<T>(static_cast<int>(v));
}

template <class T>

void FillPeqRecord(CPEQMenuParam<T>& record, unsigned int block, PeqKind kind, unsigned int band)
{
    const PeqKindData& data = kPeqKinds[static_cast<unsigned int>(kind)];
    // Bands count from 1 and the defaults from 0, so band 3 reads defaults[2]. Band 0, a parameter
    // of the whole block, shares entry 0 with band 1.
    const T start = PeqFromTable<T>(data.defaults[band == 0 ? 0 : band - 1]);
    record.value = start;
    record.defaultValue = start;
    // The maximum alone among the limits depends on the block as well as the kind.
    record.max = PeqFromTable<T>(PeqMax(block, kind));
    record.min = PeqFromTable<T>(data.min);
    record.step = PeqFromTable<T>(data.step);
    record.label = PeqLabel(block, kind, band);
    record.format = data.format;
}

// Binds one proxy to its block's state variable; the change goes to the
// handler initialize stored, looked up at each report. A state variable
// the model cannot give leaves the proxy unbound (reading 0) and keeps the
// other bindings going.
template <PeqKind K>
void BindPeq(CPEQMenu& host, CSVParam<typename PeqKindTraits<K>::Proxy>& proxy, unsigned int block, unsigned int band)
{
    using P = typename PeqKindTraits<K>::Proxy;
    const std::string sv = PeqSvName(K, band);
    // The handler counts bands from 0: band 8 is reported as channel 7. A block-wide parameter
    // reports channel 0, as band 1 does, and is told apart by its kind K.
    const unsigned int channel = band == 0 ? 0 : band - 1;
    try {
        proxy.create(
            "Preset", kPeqBlocks[block].object, sv, false,
            [&host, block, channel](P v) {
                IModeEventHandler* handler = host.ModeHandler();
                return handler != nullptr && PeqKindTraits<K>::Report(*handler, block, channel, v);
            },
            Junctra::SV_ASPECT_UNITS);
    } catch (const std::exception& error) {
        std::cerr << "PEQ menu: Preset/" << kPeqBlocks[block].object << "/" << sv
                  << " cannot be bound: " << error.what() << "\n";
    }
}

} // namespace

CPEQMenu _PEQMenu;

sMenuItem MenuPrePEQ = PeqBlockItem(kPeqBlockPre, MenuPrePEQParamList);
sMenuItem MenuHighPEQ = PeqBlockItem(kPeqBlockHigh, MenuHighPEQParamList);
sMenuItem MenuMidPEQ = PeqBlockItem(kPeqBlockMid, MenuMidPEQParamList);
sMenuItem MenuLowPEQ = PeqBlockItem(kPeqBlockLow, MenuLowPEQParamList);

// These arrays hold copies of the pages above, so the pages must be defined first.
sMenuItem MenuPeqHMLItems[4] = {MenuPrePEQ, MenuHighPEQ, MenuMidPEQ, MenuLowPEQ};
sMenuItem MenuPeqHML = PeqRootItem("2x5,2x6 MENU", MenuPeqHMLItems);
sMenuItem MenuPeqHLItems[3] = {MenuPrePEQ, MenuHighPEQ, MenuLowPEQ};
sMenuItem MenuPeqHL = PeqRootItem("2x3,2x4 MENU", MenuPeqHLItems);
sMenuItem MenuPeqHItems[2] = {MenuPrePEQ, MenuHighPEQ};
sMenuItem MenuPeqH = PeqRootItem("2x2 MENU", MenuPeqHItems);

sMenuItem* PEQMenu::GetRootMenu()
{
    switch (static_cast<int>(PeqMenuConfig.value)) {
    case 1: return &MenuPeqHL;
    case 2: return &MenuPeqH;
    default:
        // The mode's clamp keeps the selector in 0 to 2.
        return &MenuPeqHML;
    }
}

sMenuItem* CPEQMenu::GetRootMenu() { return PEQMenu::GetRootMenu(); }

void CPEQMenu::initialize(IModeEventHandler* handler)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    modeHandler = handler;
#define PEQ_FILL(B, Name, Kind, Record, band) FillPeqRecord<Record>(Name, kPeqBlock##B, PeqKind::Kind, band);
// The outer list calls this once per block, and it in turn expands PEQ_FILL once per parameter of
// that block.
#define PEQ_FILL_BLOCK(B, index) PEQ_MENU_BLOCK_PARAMS(PEQ_FILL, B)
    PEQ_MENU_BLOCKS(PEQ_FILL_BLOCK)
#undef PEQ_FILL_BLOCK
#undef PEQ_FILL
    PeqMenuConfig.value = static_cast<ePeqMenuConfig>(0);
    PeqMenuConfig.defaultValue = static_cast<ePeqMenuConfig>(0);
    PeqMenuConfig.max = static_cast<ePeqMenuConfig>(2);
    PeqMenuConfig.min = static_cast<ePeqMenuConfig>(0);
    PeqMenuConfig.step = static_cast<ePeqMenuConfig>(1);
    PeqMenuConfig.label = "MenuConfig";
    PeqMenuConfig.format = "%d";
    BuildRootPage();
}

void CPEQMenu::reconfig(IModeEventHandler*)
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // Every block in every layout: a list without Mid still keeps Mid's
    // records current for the wizard and the next layout.
#define PEQ_BIND(B, Name, Kind, Record, band) BindPeq<PeqKind::Kind>(*this, sv##Name, kPeqBlock##B, band);
#define PEQ_BIND_BLOCK(B, index) PEQ_MENU_BLOCK_PARAMS(PEQ_BIND, B)
    // Each record's proxy is found by pasting sv before the record's name, so a new parameter
    // needs a proxy named that way.
    PEQ_MENU_BLOCKS(PEQ_BIND_BLOCK)
#undef PEQ_BIND_BLOCK
#undef PEQ_BIND
    BuildRootPage();
}

void CPEQMenu::OnEntry()
{
    std::lock_guard<std::recursive_mutex> guard(getStateMutex());
    // As the model holds them now, unclamped; nothing is sent.
#define PEQ_COPY_IN(B, Name, Kind, Record, band) Name.value = Name.GetValue();
// GetValue reads through the record's proxy, so a proxy that could not be bound puts 0 in its
// record.
#define PEQ_COPY_IN_BLOCK(B, index) PEQ_MENU_BLOCK_PARAMS(PEQ_COPY_IN, B)
    PEQ_MENU_BLOCKS(PEQ_COPY_IN_BLOCK)
#undef PEQ_COPY_IN_BLOCK
#undef PEQ_COPY_IN
    ActivateAndDrawTop();
}
