// The help module: answers a help request with the text the application
// defaults give for its key, in the information dialog.
//
// For a key K the text is the resource "K.helpText"; its title the resource
// "K.helpTitle", else "helpTitle", else "Help". Without a text the dialog
// says that no help is available (template resource "noHelpAvailable", its
// "%s" replaced by the key). A book name is shown in the title; extra text
// follows the help text after an empty line.
#ifndef VK_VKHELP_H
#define VK_VKHELP_H

#include <X11/Intrinsic.h>

#include <string>

//! Posts the help for key; true when the resources had a text for it.
bool VkHelpMsg(const char* key, const char* book = nullptr, const char* extra = nullptr);

//! The text VkHelpMsg would show for the request (without posting it).
std::string VkHelpText(const char* key, const char* extra = nullptr);

//! Context help: posts the help of the nearest widget from w up whose name
//! has a help text (or of w's name when none has).
bool VkHelpAnswerForWidget(Widget w);

#endif
