/*
 * Ties a viewer's life and menu panes to its holder: the constructor registers it, the first show
 * makes it current, and the destructor withdraws both.
 */
#include "terrov/app/WindowApp.h"

#include <Vk/VkRadioSubMenu.h>
#include <Vk/VkSubMenu.h>

#include "terrov/app/AppHolder.h"

WindowApp::WindowApp(const char* name, AppHolder* holder)
    : VkComponent(name), _holder(holder), _shown(false)
{
    _holder->adoptChild(this);
}

WindowApp::~WindowApp()
{
    // Comes first, so the holder has let go of this window before its panes disappear.
    _holder->forgetChild(this);
    for (int i = _panes.size() - 1; i >= 0; i--) _panes[i]->hide();
    _panes.deleteAll();
}

const char* WindowApp::className() { return "WindowApp"; }

void WindowApp::show()
{
    if (_shown) {
        VkComponent::show();
        return;
    }
    _panes.show();
    // Only here does the window become the holder's viewer; construction merely adopts it.
    _holder->setChild(this);
    _shown = true;
}

template <typename Pane>
Pane* WindowApp::keep(Pane* pane)
{
    // A pane added after the first show stays visible, since show() will not reveal the panes
    // again.
    if (!_shown) pane->hide();
    _panes.add(pane);
    return pane;
}

VkSubMenu* WindowApp::addMenuPane(const char* name)
{
    return keep(_holder->addMenuPane(name));
}

VkSubMenu* WindowApp::addMenuPane(const char* name, VkMenuDesc* desc)
{
    return keep(_holder->addMenuPane(name, desc));
}

VkRadioSubMenu* WindowApp::addRadioMenuPane(const char* name)
{
    return keep(_holder->addRadioMenuPane(name));
}

VkRadioSubMenu* WindowApp::addRadioMenuPane(const char* name, VkMenuDesc* desc)
{
    return keep(_holder->addRadioMenuPane(name, desc));
}
