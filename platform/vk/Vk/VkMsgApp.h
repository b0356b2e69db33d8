// The application object of programs that take part in desktop messages.
#ifndef VK_VKMSGAPP_H
#define VK_VKMSGAPP_H

#include "Vk/VkApp.h"

class VkMsgClient;
class VkMsgService;

//! Application with a message service and the application's message client.
class VkMsgApp : public VkApp {
public:
    VkMsgApp(const char* appClassName, int* argc, char** argv,
             XrmOptionDescRec* options = nullptr, int numOptions = 0);
    ~VkMsgApp() override;
    const char* className() override;
    //! The application's message client.
    VkMsgClient* messageClient() const { return _client; }
    //! The message service.
    VkMsgService* messageService() const { return _service; }

private:
    VkMsgService* _service;
    VkMsgClient* _client;
};

//! The process's message application (NULL when there is none).
extern VkMsgApp* theMsgApplication;

#endif
