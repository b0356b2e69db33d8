/*
 * Routes busy-state calls through one replaceable pointer, which starts at an adapter that
 * forwards to the application object. Code enters the state with a Scope: its constructor raises
 * the level, and its end() or destructor lowers it through whichever indicator is installed at
 * that moment.
 */
#include "terrov/ui/BusyIndicator.h"

#include <Vk/VkApp.h>

namespace {

// The application object's busy state; nothing without one (headless).
class AppBusyIndicator : public BusyIndicator {
public:
    void busy(const char* message) override
    {
        if (theApplication) theApplication->busy(message);
    }
    void notBusy() override
    {
        if (theApplication) theApplication->notBusy();
    }
    void progressing(const char* message) override
    {
        if (theApplication) theApplication->progressing(message);
    }
    int busyCount() const override { return theApplication ? theApplication->busyCount() : 0; }
};

AppBusyIndicator appIndicator;
BusyIndicator* installed = &appIndicator;

}  // namespace

BusyIndicator::~BusyIndicator() {}

void BusyIndicator::progressing(const char*) {}

int BusyIndicator::busyCount() const
{
    return 0;
}

BusyIndicator& BusyIndicator::current()
{
    return *installed;
}

BusyIndicator* BusyIndicator::install(BusyIndicator* indicator)
{
    BusyIndicator* previous = installed;
    // Null is never stored, so current() can dereference the pointer unchecked.
    installed = indicator ? indicator : &appIndicator;
    return previous;
}

BusyIndicator::Scope::Scope(const char* message) : _active(true)
{
    current().busy(message);
}

BusyIndicator::Scope::~Scope()
{
    end();
}

void BusyIndicator::Scope::end()
{
    if (!_active) return;
    // Cleared first, so the destructor after an explicit end() does not lower a second level.
    _active = false;
    current().notBusy();
}
