/*
 * Loads a plug-in on demand and forwards property events to it, keeping the handle and entry point
 * for later events.
 */
#include "terrov/app/DebugInterface.h"

#include <dlfcn.h>

#include <cstdio>

#include <Vk/VkApp.h>

namespace {
const char* const kPlugin = "terrovDebug.so";
}

Atom DebugInterface::atom = 0;
void* DebugInterface::lib = nullptr;
DebugProcessMessage DebugInterface::func = nullptr;

Atom DebugInterface::getAtom()
{
    // False makes the server create the atom if no client has done so yet.
    if (!atom) atom = XInternAtom(theApplication->display(), "_VRL_QNT_TERROV_DEBUG", False);
    return atom;
}

void DebugInterface::processMessage(AppHolder* holder, XPropertyEvent* event)
{
    if (!func) {
        // A library that loaded but lacks the symbol stays open, so the next event repeats only
        // the dlsym.
        if (!lib) lib = dlopen(kPlugin, RTLD_LAZY);
        if (lib) func = reinterpret_cast<DebugProcessMessage>(dlsym(lib, "processMessage"));
        if (!func) {
            const char* error = dlerror();
            std::fprintf(stderr, "Could not open dso %s\n%s\n", kPlugin, error ? error : "");
            return;
        }
    }
    func(holder, event);
}
