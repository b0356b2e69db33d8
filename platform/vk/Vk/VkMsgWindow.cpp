/*
 * Adds to VkWindow a lookup of the application's message client, made afresh on each call and null
 * while theMsgApplication is null.
 */
#include "Vk/VkMsgWindow.h"

#include "Vk/VkMsgApp.h"

VkMsgWindow::VkMsgWindow(const char* name, ArgList args, Cardinal argCount)
    : VkWindow(name, args, argCount)
{
}

const char* VkMsgWindow::className() { return "VkMsgWindow"; }

VkMsgClient* VkMsgWindow::messageClient() const
{
    return theMsgApplication ? theMsgApplication->messageClient() : nullptr;
}
