// Clean-up that runs when a scope ends. The installed error handler may
// throw back to a builder's recovery point from inside any evaluation, so
// code that holds references, half-made results or evaluation state
// around one releases them here rather than after it.
#ifndef LIB_DV_MISC_DVSCOPEEXIT_H
#define LIB_DV_MISC_DVSCOPEEXIT_H

#include <exception>

//! Runs an action when the scope is left: always, or only when an
//! exception leaves it (for what a normal return hands to the caller).
template <typename F>
class DvScopeExit {
public:
    DvScopeExit(F action, bool onlyOnThrow)
        : _action(action), _onlyOnThrow(onlyOnThrow), _exceptions(std::uncaught_exceptions())
    {
    }
    ~DvScopeExit()
    {
        if (!_onlyOnThrow || std::uncaught_exceptions() > _exceptions) _action();
    }
    DvScopeExit(const DvScopeExit&) = delete;
    DvScopeExit& operator=(const DvScopeExit&) = delete;

private:
    F _action;
    bool _onlyOnThrow;
    int _exceptions;
};

//! An action run however the scope ends.
template <typename F>
DvScopeExit<F> dvFinally(F action)
{
    return DvScopeExit<F>(action, false);
}

//! An action run only when an exception leaves the scope.
template <typename F>
DvScopeExit<F> dvOnThrow(F action)
{
    return DvScopeExit<F>(action, true);
}

//! Deletes a new object (count 0) that an exception keeps from its caller.
template <typename T>
void dvDropUnheld(T* object)
{
    if (object == nullptr) return;
    object->ref();
    object->unref();
}

#endif
