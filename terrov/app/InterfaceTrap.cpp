/*
 * Runs a step with an error handler that turns a report into a ParserAbort, which run catches and
 * returns as false.
 */
#include "terrov/app/InterfaceTrap.h"

#include "lib/dv/misc/DvError.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "terrov/parser/ParserAbort.h"
#include "terrov/parser/ParserHolder.h"
#include "terrov/ui/BusyIndicator.h"

ParserHolder* InterfaceTrap::_holder = nullptr;

void InterfaceTrap::report(const char* message)
{
    if (_holder) _holder->postError(message, dvGetErrorHelpString());
    throw ParserAbort();
}

bool InterfaceTrap::run(ParserHolder* holder, const std::function<void()>& step)
{
    BusyIndicator& busy = BusyIndicator::current();
    // Levels opened earlier belong to outer work: with 1 open and 2 more from the step, an abort
    // closes only those 2.
    const int busyLevel = busy.busyCount();
    ParserHolder* outer = _holder;
    _holder = holder;
    DvErrorHandler previous = dvSetErrorHandler(report);
    // Also runs when another exception passes through, so an outer trap gets its handler and
    // holder back.
    auto restore = dvFinally([&] {
        dvSetErrorHandler(previous);
        _holder = outer;
    });
    try {
        step();
    } catch (const ParserAbort&) {
        while (busy.busyCount() > busyLevel) busy.notBusy();
        return false;
    }
    return true;
}
