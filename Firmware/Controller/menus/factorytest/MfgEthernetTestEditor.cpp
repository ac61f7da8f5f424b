#include "menus/factorytest/MfgEthernetTestEditor.h"

#include <cstring>

#include "board/NetworkIdentity.h"

MfgEthernetTestEditor::MfgEthernetTestEditor(IEditorHost* editorHost) : MfgTestScreen(editorHost, "Ethernet Test")
{
    ethernet_ipaddr(address);
    // With no interface up the query leaves its placeholder, which is no
    // address either: only a real, non-zero address passes.
    verified = std::strcmp(address, "0.0.0.0") != 0 && std::strcmp(address, "xxx.xxx.xxx.xxx") != 0 ? 1 : 0;
}

void MfgEthernetTestEditor::Draw()
{
    Begin();
    if (verified) {
        Line(8, "Ethernet Verified.");
        Line(16, "Press SELECT to");
        Line(24, "advance.");
    } else {
        Line(8, "Ethernet Failed!");
        Line(24, address);
    }
    Finish();
}
