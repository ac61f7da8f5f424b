#include "net/ConsoleLogin.h"

#include <fstream>
#include <iostream>
#include <sys/stat.h>

#include "flash/FlashPath.h"

namespace Junctra {

namespace {

void dropLineEnd(std::string& line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

} // namespace

ConsoleLogin ConsoleLogin::load()
{
    ConsoleLogin login;
    const std::string path = Platform::flashPath(FILE_PATH);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return login;
    std::ifstream file(path);
    std::string user;
    std::string password;
    if (!file || !std::getline(file, user)) {
        std::cerr << "Console login: " << path << " cannot be read, the default user is used\n";
        return login;
    }
    std::getline(file, password);
    dropLineEnd(user);
    dropLineEnd(password);
    if (user.empty()) {
        std::cerr << "Console login: " << path << " names no user, the default user is used\n";
        return login;
    }
    login.user = user;
    login.password = password;
    return login;
}

} // namespace Junctra
