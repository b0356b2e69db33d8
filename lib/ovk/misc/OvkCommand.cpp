#include "lib/ovk/misc/OvkCommand.h"

#include <cstdlib>
#include <string>

#include "Vk/VkHelp.h"

int ovkExecuteCommand(const char* command)
{
    if (!command) return -1;
    std::string line = command;
    if (line.empty()) return 0;
    // The whole command, however long: a cut one would be another command.
    if (line.back() != '&') line += '&';
    return std::system(line.c_str());
}

void ovkPostHelp(const char* key) { VkHelpMsg(key, nullptr, nullptr); }
