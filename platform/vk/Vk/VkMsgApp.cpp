/*
 * Sets up desktop messaging for an application: a service on the base widget, then a client
 * attached to it.
 */
#include "Vk/VkMsgApp.h"

#include "Vk/VkMsgClient.h"
#include "Vk/VkMsgService.h"

VkMsgApp* theMsgApplication = nullptr;

VkMsgApp::VkMsgApp(const char* appClassName, int* argc, char** argv, XrmOptionDescRec* options,
                   int numOptions)
    : VkApp(appClassName, argc, argv, options, numOptions), _service(nullptr), _client(nullptr)
{
    _service = new VkMsgService(baseWidget());
    _client = new VkMsgClient(_service);
    theMsgApplication = this;
}

VkMsgApp::~VkMsgApp()
{
    // The client's destructor unregisters itself from the service, so the service must be deleted
    // after it.
    delete _client;
    delete _service;
    theMsgApplication = nullptr;
}

const char* VkMsgApp::className() { return "VkMsgApp"; }
