// Resource lookup in the application's resource database.
#ifndef VK_VKRESOURCE_H
#define VK_VKRESOURCE_H

#include <X11/Intrinsic.h>

//! The resource name (class className) of widget w converted to type
//! (an Xt representation type such as XmRPixel); the default text is
//! converted when the resource is not set. Values no larger than a pointer
//! (Pixel, int, Boolean, float, String, font lists) come back in the
//! pointer's bytes; cast to the type. NULL (0) when nothing converts.
XtPointer VkGetResource(Widget w, const char* name, const char* className, const char* type,
                        const char* defaultValue);

//! The text of the application resource name (class className), or NULL.
char* VkGetResource(const char* name, const char* className);

//! The text of the resource for a message or title key ("key" or
//! "widget*key"), or NULL when the application defaults do not give one.
const char* VkGetMessageText(const char* key);

//! Reads a float resource converted by VkGetResource (type XmRFloat).
float VkResourceToFloat(XtPointer value);

#endif
