// A menu window that also receives desktop messages.
#ifndef VK_VKMSGWINDOW_H
#define VK_VKMSGWINDOW_H

#include "Vk/VkWindow.h"

class VkMsgClient;

//! Window with a menu bar and the application's message client.
class VkMsgWindow : public VkWindow {
public:
    VkMsgWindow(const char* name, ArgList args = nullptr, Cardinal argCount = 0);
    const char* className() override;
    //! The message client notices for this window go through.
    VkMsgClient* messageClient() const;
};

#endif
