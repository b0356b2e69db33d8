/*
 * Creates an automatically scrolling window with a vertical row column inside it, whose children
 * are the search rows. The default resource list holds only its end marker.
 */
#include "lib/ovk/filter/OvkSearchCollectionUI.h"

#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>

#include "lib/ovk/misc/OvkArgs.h"

String OvkSearchCollectionUI::_defaultOvkSearchCollectionUIResources[] = {nullptr};

OvkSearchCollectionUI::OvkSearchCollectionUI(const char* name, Widget parent)
    : OvkSearchExp(name), _ovkSearchCollectionRC(nullptr)
{
    create(parent);
}

OvkSearchCollectionUI::OvkSearchCollectionUI(const char* name)
    : OvkSearchExp(name), _ovkSearchCollectionRC(nullptr)
{
}

OvkSearchCollectionUI::~OvkSearchCollectionUI() {}

const char* OvkSearchCollectionUI::className() { return "OvkSearchCollectionUI"; }

void OvkSearchCollectionUI::create(Widget parent)
{
    setDefaultResources(parent, _defaultOvkSearchCollectionUIResources);
    OvkArgs window;
    // The policy has to be given at creation; with it the window makes its own scroll bars and
    // clip area and moves the row column within them.
    window.add(XmNscrollingPolicy, XmAUTOMATIC);
    _baseWidget = XmCreateScrolledWindow(parent, _name, window.list(), window.count());
    OvkArgs rows;
    rows.add(XmNwidth, 100).add(XmNheight, 100).add(XmNorientation, XmVERTICAL);
    _ovkSearchCollectionRC = XmCreateRowColumn(_baseWidget, const_cast<char*>("ovkSearchCollectionRC"),
                                               rows.list(), rows.count());
    XtManageChild(_ovkSearchCollectionRC);
    // Comes last, since it needs _baseWidget to exist.
    installDestroyHandler();
}
