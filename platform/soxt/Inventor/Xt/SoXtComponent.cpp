/*
 * Gives a component its place in the Xt widget tree: it either borrows the parent it is given or
 * makes a popup shell, and then tracks the one root widget that the subclass hands to
 * setBaseWidget. That call enters the widget in a map, which getComponent searches, and hooks its
 * destruction and its first mapping. Whether _ownShell is set decides how showing, hiding, sizing,
 * titles and teardown behave. The hooks carry a raw pointer to the component, so they have to come
 * off before it dies.
 */
#include "Inventor/Xt/SoXtComponent.h"

#include "Inventor/Xt/SoXt.h"
#include "platform/base/FatalAssert.h"

#include <Xm/Protocols.h>
#include <Xm/Xm.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include <map>

namespace {
// Base widget -> component, for getComponent.
std::map<Widget, SoXtComponent*>& registry()
{
    // A function-local static is built on first use, so a component made during static
    // initialisation still finds the map ready.
    static std::map<Widget, SoXtComponent*> components;
    return components;
}
}

SoXtComponent::SoXtComponent(Widget parent, const char* name, SbBool buildInsideParent)
    : _buildInsideParent(buildInsideParent)
{
    _widgetName = name ? name : "";
    _className = "SoXtComponent";
    // Both conditions are needed: with a null parent, buildInsideParent is ignored and the
    // component gets a shell. On this early return _ownShell stays null, which later marks the
    // component as embedded.
    if (parent && buildInsideParent) {
        _parentWidget = parent;
        return;
    }
    // An own shell: a transient-free top-level shell under the given widget
    // (or the application's), so several components can each have a window.
    Widget owner = parent ? parent : SoXt::getTopLevelWidget();
    if (!owner)
        FATAL_ASSERT_TEXT("SoXt::init must run before a component without a parent is made");
    // XmDO_NOTHING stops Motif from destroying the shell by itself when the window is closed,
    // leaving the outcome to shellCloseCB.
    _ownShell = XtVaCreatePopupShell(name ? name : "SoXtComponent", topLevelShellWidgetClass,
                                     owner, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    Atom wmDelete = XmInternAtom(XtDisplay(_ownShell), const_cast<char*>("WM_DELETE_WINDOW"), False);
    XmAddWMProtocolCallback(_ownShell, wmDelete, shellCloseCB, this);
    _parentWidget = _ownShell;
}

SoXtComponent::~SoXtComponent()
{
    // _baseWidget is already null here if Xt destroyed the tree first. Otherwise the hooks come
    // off before the widget goes, because Xt may finish a destruction later, when a callback would
    // reach a dead object.
    if (_baseWidget) {
        registry().erase(_baseWidget);
        XtRemoveCallback(_baseWidget, XmNdestroyCallback, baseDestroyedCB, this);
        XtRemoveEventHandler(_baseWidget, StructureNotifyMask, False, structureEH, this);
        if (!_ownShell)
            XtDestroyWidget(_baseWidget);
    }
    // Destroying the shell takes the base widget with it, which is why the branch above destroys
    // only an embedded one.
    if (_ownShell)
        XtDestroyWidget(_ownShell);
}

void SoXtComponent::setBaseWidget(Widget widget)
{
    // Detaching the old widget lets a subclass replace its root. The old widget itself is not
    // destroyed, and passing null only detaches.
    if (_baseWidget) {
        registry().erase(_baseWidget);
        XtRemoveCallback(_baseWidget, XmNdestroyCallback, baseDestroyedCB, this);
        XtRemoveEventHandler(_baseWidget, StructureNotifyMask, False, structureEH, this);
    }
    _baseWidget = widget;
    if (!widget)
        return;
    registry()[widget] = this;
    XtAddCallback(widget, XmNdestroyCallback, baseDestroyedCB, this);
    XtAddEventHandler(widget, StructureNotifyMask, False, structureEH, this);
    if (_widgetName.getLength() == 0)
        _widgetName = XtName(widget);
}

// Someone else destroyed our widget tree (its parent went): forget it so the
// destructor does not destroy it twice.
void SoXtComponent::baseDestroyedCB(Widget w, XtPointer client, XtPointer)
{
    auto* self = static_cast<SoXtComponent*>(client);
    registry().erase(w);
    if (self->_baseWidget == w)
        self->_baseWidget = nullptr;
}

void SoXtComponent::shellCloseCB(Widget, XtPointer client, XtPointer)
{
    auto* self = static_cast<SoXtComponent*>(client);
    if (self->_closeCB)
        self->_closeCB(self->_closeData, self);
    else
        self->hide();
}

void SoXtComponent::structureEH(Widget w, XtPointer client, XEvent* event, Boolean*)
{
    auto* self = static_cast<SoXtComponent*>(client);
    // Only the first mapping counts: hiding and showing again sends another MapNotify, but the
    // flag keeps the hook from running twice.
    if (event->type == MapNotify && !self->_realizeSeen) {
        self->_realizeSeen = true;
        self->afterRealizeHook();
    }
    (void)w;
}

void SoXtComponent::sizeChanged(const SbVec2s&) {}

void SoXtComponent::show()
{
    if (!_baseWidget)
        return;
    // The child is managed before the shell pops up, so the shell opens with its content laid out.
    XtManageChild(_baseWidget);
    if (_ownShell)
        SoXt::show(_ownShell);
}

void SoXtComponent::hide()
{
    if (!_baseWidget)
        return;
    // An own shell is popped down with the base widget still managed.
    if (_ownShell)
        SoXt::hide(_ownShell);
    else
        XtUnmanageChild(_baseWidget);
}

SbBool SoXtComponent::isVisible()
{
    // The realized test must precede XtWindow, since an unrealized widget has no window to query.
    if (!_baseWidget || !XtIsManaged(_baseWidget) || !XtIsRealized(_baseWidget))
        return FALSE;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(XtDisplay(_baseWidget), XtWindow(_baseWidget), &attrs))
        return FALSE;
    // IsViewable also requires every ancestor to be mapped, so a component inside a popped-down
    // shell counts as hidden.
    return attrs.map_state == IsViewable;
}

Widget SoXtComponent::getShellWidget() const
{
    return _ownShell ? _ownShell : SoXt::getShellWidget(_baseWidget ? _baseWidget : _parentWidget);
}

void SoXtComponent::setSize(const SbVec2s& size)
{
    if (_ownShell)
        SoXt::setWidgetSize(_ownShell, size);
    if (_baseWidget)
        SoXt::setWidgetSize(_baseWidget, size);
}

SbVec2s SoXtComponent::getSize()
{
    return SoXt::getWidgetSize(_baseWidget);
}

Display* SoXtComponent::getDisplay()
{
    return _baseWidget ? XtDisplay(_baseWidget) : SoXt::getDisplay();
}

void SoXtComponent::setTitle(const char* title)
{
    _title = title ? title : "";
    if (_ownShell)
        XtVaSetValues(_ownShell, XtNtitle, _title.getString(), nullptr);
}

void SoXtComponent::setIconTitle(const char* title)
{
    _iconTitle = title ? title : "";
    if (_ownShell)
        XtVaSetValues(_ownShell, XtNiconName, _iconTitle.getString(), nullptr);
}

void SoXtComponent::setWindowCloseCallback(SoXtComponentCB* func, void* data)
{
    _closeCB = func;
    _closeData = data;
}

SoXtComponent* SoXtComponent::getComponent(Widget widget)
{
    auto it = registry().find(widget);
    return it == registry().end() ? nullptr : it->second;
}
