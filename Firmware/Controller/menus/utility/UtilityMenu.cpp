#include "menus/utility/UtilityMenu.h"

#include "menus/framework/CMenuParam.h"
#include "menus/framework/EditorNew.h"
#include "menus/framework/GenericMenuEditor.h"
#include "menus/framework/GenericParameterChooser.h"
#include "menus/framework/GenericParameterEditor.h"
#include "menus/framework/NameGenerators.h"
#include "menus/utility/DeviceNameEditor.h"
#include "menus/utility/LCDContrastEditor.h"
#include "menus/utility/Name.h"
#include "menus/utility/PasswordEditor.h"
#include "menus/utility/SystemInfoMenu.h"
#include "menus/utility/UtilityParams.h"
#include "modes/IModeEventHandler.h"

using std::placeholders::_1;

namespace {

using ValueTextGenerator = std::string (*)(unsigned int);

} // namespace

sMenuItem MenuSystemInfo{Name("SYSTEM INFO"), std::bind(EditorNew2<SystemInfoMenu, char const*>, _1, "System Info")};
sMenuItem MenuLCDContrast{std::bind(LcdContrastGenerator, std::string("LCD CONTRAST : ")),
                          EditorNew1<LCDContrastEditor>};
sMenuItem MenuHomeTimeOut{std::bind(HomeTimeOutGenerator, std::string("TIME OUT : ")),
                          std::bind(EditorNew2<GenericParameterEditor<HomeTimeOutType>, HomeTimeOutType*>, _1,
                                    &HomeTimeOut)};
sMenuItem MenuMutesPowerup{
    std::bind(MutesPowerupGenerator, std::string("MUTES POWERUP : ")),
    std::bind(EditorNew4<GenericParameterChooser<MutesPowerupType>, MutesPowerupType*, ValueTextGenerator, int>, _1,
              &MutesPowerup, &StaticMutesPowerupTypeGenerator, 2)};
sMenuItem MenuSecurity{Name("SECURITY"), EditorNew1<PasswordEditor>};
sMenuItem MenuDeviceName{Name("DEVICE NAME"), EditorNew1<DeviceNameEditor>};
sMenuItem MenuSalesBanner{std::bind(SalesBannerGenerator, std::string("SALES BANNER : ")),
                          std::bind(EditorNew2<GenericParameterEditor<SalesBannerType>, SalesBannerType*>, _1,
                                    &SalesBannerSetting)};

sMenuItem MenuUtilityItems[7] = {MenuSystemInfo, MenuLCDContrast, MenuHomeTimeOut, MenuMutesPowerup,
                                 MenuSecurity,   MenuDeviceName,  MenuSalesBanner};

sMenuItem MenuUtility{Name("UTILITY MENU"),
                      std::bind(EditorNew5<GenericMenuEditor, std::string, sMenuItem*, unsigned int, unsigned char>, _1,
                                std::string("UTILITY MENU"), MenuUtilityItems, 7u,
                                static_cast<unsigned char>(7))};

CUtilityMenu _UtilityMenu;

namespace {

// The output mutes' proxies with the band and side the mode's callback takes.
struct MuteBinding {
    CSVParam<int>* proxy;
    unsigned int band;
    unsigned int side;
};

const MuteBinding muteBindings[6] = {
    {&svMuteLowL, 0, 0}, {&svMuteLowR, 0, 1}, {&svMuteMidL, 1, 0},
    {&svMuteMidR, 1, 1}, {&svMuteHighL, 2, 0}, {&svMuteHighR, 2, 1},
};

} // namespace

sMenuItem& UtilityMenu::GetRootMenu() { return MenuUtility; }

void CUtilityMenu::initialize(IModeEventHandler* mainMode)
{
    mode = mainMode;
    InitializeUtilityParams();
    stack.Clear();
    OnEditorCreated(UtilityMenu::GetRootMenu().factory(this));
}

void CUtilityMenu::reconfig(IModeEventHandler*)
{
    for (int i = 0; i < 6; ++i) {
        const MuteBinding& b = muteBindings[i];
        IModeEventHandler* const target = mode;
        const unsigned int band = b.band;
        const unsigned int side = b.side;
        b.proxy->create("Preset", "OutputGains", outputMutes[i].svName, false,
                        [target, band, side](int value) {
                            return target ? target->OnOutputMuteChange(band, side, static_cast<unsigned int>(value))
                                          : false;
                        },
                        Junctra::SV_ASPECT_UNITS);
    }
}

void CUtilityMenu::OnEntry()
{
    if (!stack.Top())
        return;
    for (int i = 0; i < 6; ++i) {
        // Saturating: a value no int holds takes the nearest limit.
        outputMutes[i].param->value = muteBindings[i].proxy->GetValue(false);
    }
    stack.Activate();
    stack.Draw();
}

void CUtilityMenu::OnExit() { stack.Deactivate(); }
void CUtilityMenu::OnDraw() { stack.Draw(); }
int CUtilityMenu::OnBackKeyPressed() { return stack.BackKeyPressed(); }
int CUtilityMenu::OnSelectKeyPressed() { return stack.SelectKeyPressed(); }
int CUtilityMenu::OnSelectKeyHeld() { return stack.SelectKeyHeld(); }
int CUtilityMenu::OnMenuKeyPressed() { return stack.MenuKeyPressed(); }
int CUtilityMenu::OnMenuKeyHeld() { return stack.MenuKeyHeld(); }
int CUtilityMenu::OnMainEncoder(int steps, unsigned long ms) { return stack.MainEncoder(steps, ms); }
int CUtilityMenu::OnEvent(unsigned int event, std::any const& data) { return stack.Event(event, data); }
void CUtilityMenu::OnEditorCreated(IEditor* editor) { stack.Push(editor); }
void CUtilityMenu::OnDrawEditor(IEditor* editor) { stack.DrawIfTop(editor); }
Variables* CUtilityMenu::GetVariables() { return &variables; }
