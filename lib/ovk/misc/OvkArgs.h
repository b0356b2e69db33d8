// A toolkit argument list built by chaining, so that resource names given
// as plain strings (those of the Vr widgets) need no casts.
#ifndef LIB_OVK_MISC_OVKARGS_H
#define LIB_OVK_MISC_OVKARGS_H

#include <X11/Intrinsic.h>

#include <vector>

//! Growing list of (resource, value) pairs for widget creation.
class OvkArgs {
public:
    //! Appends one argument.
    OvkArgs& add(const char* name, XtArgVal value)
    {
        Arg arg;
        arg.name = const_cast<String>(name);
        arg.value = value;
        _args.push_back(arg);
        return *this;
    }
    //! Appends a pointer-valued argument.
    OvkArgs& addPointer(const char* name, const void* value)
    {
        return add(name, reinterpret_cast<XtArgVal>(value));
    }
    ArgList list() { return _args.data(); }                             //!< the arguments
    Cardinal count() const { return static_cast<Cardinal>(_args.size()); }  //!< how many

private:
    std::vector<Arg> _args;
};

#endif
