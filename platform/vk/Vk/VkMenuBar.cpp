/*
 * Creates a Motif menu bar that serves as its own container for entries and, on request, adds a
 * help pane to it.
 */
#include "Vk/VkMenuBar.h"

#include <Xm/RowColumn.h>

#include "Vk/VkHelpPane.h"

VkMenuBar::VkMenuBar(Widget parent, const char* name, Boolean showHelpPane)
    : VkMenu(name), _helpPane(nullptr)
{
    // The container widget must exist before a pane can be added. Called from the constructor,
    // this runs this class's build even for a derived object.
    build(parent);
    if (showHelpPane) {
        _helpPane = new VkHelpPane();
        add(_helpPane);
        XtVaSetValues(_baseWidget, XmNmenuHelpWidget, _helpPane->baseWidget(), nullptr);
    }
}

VkMenuBar::~VkMenuBar() = default;

const char* VkMenuBar::className() { return "VkMenuBar"; }

VkMenuItemType VkMenuBar::menuType() { return BAR; }

void VkMenuBar::build(Widget parent)
{
    _baseWidget = XmCreateMenuBar(parent, _name, nullptr, 0);
    _menuWidget = _baseWidget;
    XtManageChild(_baseWidget);
    installDestroyHandler();
}
