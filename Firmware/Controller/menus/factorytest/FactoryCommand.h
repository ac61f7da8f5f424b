#ifndef CONTROLLER_MENUS_FACTORYCOMMAND_H
#define CONTROLLER_MENUS_FACTORYCOMMAND_H

#include <string>

// Runs one of the factory screens' fixed tool commands ("Plantcheck Unity",
// "Dspramcheck") and waits for it. The first word names the tool in the
// tools folder, each further word is one argument; nothing goes through a
// shell. The result reads like the shell's: the exit code in bits 8 to 15,
// -1 when the tool cannot be started.
int RunFactoryCommand(const std::string& command);

#endif
