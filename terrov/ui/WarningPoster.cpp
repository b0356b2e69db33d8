#include "terrov/ui/WarningPoster.h"

#include <cstdio>

#include <Vk/VkApp.h>
#include <Vk/VkWarningDialog.h>

namespace {

// The process-wide warning dialog; standard error without an application
// object (no display to post on).
class DialogWarningPoster : public WarningPoster {
public:
    void postWarning(const char* text) override
    {
        if (theApplication) getTheWarningDialog()->postText(text);
        else std::fprintf(stderr, "%s\n", text);
    }
};

DialogWarningPoster dialogPoster;
WarningPoster* installed = &dialogPoster;

}  // namespace

WarningPoster::~WarningPoster() {}

WarningPoster& WarningPoster::current()
{
    return *installed;
}

WarningPoster* WarningPoster::install(WarningPoster* poster)
{
    WarningPoster* previous = installed;
    installed = poster ? poster : &dialogPoster;
    return previous;
}
