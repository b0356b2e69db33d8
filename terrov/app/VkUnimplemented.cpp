// The UI class library's report of an operation without implementation.
#include <Vk/VkUnimplemented.h>

#include <cstdio>

void VkUnimplemented(Widget w, const char* name)
{
    std::fprintf(stderr, "The member function %s()  was invoked by %s\n", name ? name : "",
                 w ? XtName(w) : "");
}
