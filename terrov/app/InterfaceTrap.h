// The error trap of work started from the interface (a copy's build, a
// rebuild for random colours, drills and filters): a report of the data
// library inside it shows the error dialog over the window and abandons
// the step, with the busy levels it opened unwound; the windows live on.
// (Outside such a trap the data library's default handler ends the
// process.) Traps nest, and a parse or build of the parser inside one
// keeps its own.
#ifndef TERROV_APP_INTERFACETRAP_H
#define TERROV_APP_INTERFACETRAP_H

#include <functional>

class ParserHolder;

//! Runs interface steps under an error trap.
class InterfaceTrap {
public:
    InterfaceTrap() = delete;
    //! Runs step; false when a report abandoned it (shown over holder).
    static bool run(ParserHolder* holder, const std::function<void()>& step);

private:
    [[noreturn]] static void report(const char* message);
    static ParserHolder* _holder;  //!< of the innermost step running
};

#endif
