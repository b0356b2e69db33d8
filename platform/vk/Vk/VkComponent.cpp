/*
 * Ties a named C++ object to one Motif widget tree and keeps track of which of the two is still
 * alive. Constructors and destructors maintain a process-wide set of live components, which
 * isComponent() and the static Xt handlers consult before they touch an object. A subclass makes
 * _baseWidget and then calls installDestroyHandler(), so that a widget destroyed from outside
 * clears the pointer and the first mapping runs afterRealizeHook() once.
 */
#include "Vk/VkComponent.h"

#include <Xm/Xm.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "Vk/VkGuard.h"

const char* const VkComponent::deleteCallback = "deleteCallback";

namespace {
// The set is allocated once and not freed, so components destroyed during static destruction at
// exit can still erase themselves from it.
std::set<VkComponent*>& liveComponents()
{
    static std::set<VkComponent*>* live = new std::set<VkComponent*>;
    return *live;
}
}  // namespace

VkComponent::VkComponent(const char* name)
    : _name(strdup(name ? name : "")), _baseWidget(nullptr), _realizeHookPending(False), _afterRealizeDone(False)
{
    liveComponents().insert(this);
}

VkComponent::~VkComponent()
{
    // Listeners run first, while the name, the base widget and the entry in the live set still
    // exist.
    callCallbacks(deleteCallback, nullptr);
    liveComponents().erase(this);
    if (_baseWidget) {
        // The handlers go before the widget does: Xt may postpone the actual destruction until the
        // current event is finished, and the callback would then be given a deleted object.
        removeDestroyHandler();
        XtDestroyWidget(_baseWidget);
        _baseWidget = nullptr;
    }
    free(_name);
}

const char* VkComponent::className() { return "VkComponent"; }

void VkComponent::show()
{
    if (_baseWidget) XtManageChild(_baseWidget);
}

void VkComponent::hide()
{
    if (_baseWidget) XtUnmanageChild(_baseWidget);
}

void VkComponent::realize()
{
    if (_baseWidget) XtRealizeWidget(_baseWidget);
}

Boolean VkComponent::okToQuit() { return True; }

VkComponent::operator Widget() const { return _baseWidget; }

Boolean VkComponent::setAttribute(const char*, XtPointer) { return False; }

const char** VkComponent::attributeList() { return nullptr; }

Boolean VkComponent::getAttribute(const char*, XtPointer*) { return False; }

// The destructor relies on this pointer being null to skip XtDestroyWidget, so an override has to
// clear it too.
void VkComponent::widgetDestroyed() { _baseWidget = nullptr; }

void VkComponent::afterRealizeHook() {}

Boolean VkComponent::isShown() const { return _baseWidget && XtIsManaged(_baseWidget); }

// Looks up the address without dereferencing p, so a stale pointer may be passed.
Boolean VkComponent::isComponent(VkComponent* p)
{
    return p && liveComponents().count(p) ? True : False;
}

void VkComponent::installDestroyHandler()
{
    if (!_baseWidget) return;
    XtAddCallback(_baseWidget, XmNdestroyCallback, widgetDestroyedCallback, this);
    if (!_realizeHookPending) {
        _realizeHookPending = True;
        XtAddEventHandler(_baseWidget, StructureNotifyMask, False, structureHandler, this);
    }
}

void VkComponent::removeDestroyHandler()
{
    if (!_baseWidget) return;
    XtRemoveCallback(_baseWidget, XmNdestroyCallback, widgetDestroyedCallback, this);
    if (_realizeHookPending) {
        _realizeHookPending = False;
        XtRemoveEventHandler(_baseWidget, StructureNotifyMask, False, structureHandler, this);
    }
}

void VkComponent::widgetDestroyedCallback(Widget, XtPointer clientData, XtPointer)
{
    VkComponent* c = static_cast<VkComponent*>(clientData);
    vkGuard("widgetDestroyed", [c] {
        if (isComponent(c)) c->widgetDestroyed();
    });
}

void VkComponent::structureHandler(Widget w, XtPointer clientData, XEvent* event, Boolean*)
{
    VkComponent* c = static_cast<VkComponent*>(clientData);
    // StructureNotifyMask also delivers moves, resizes and unmaps; the handler stays installed
    // until a MapNotify comes.
    if (event->type != MapNotify || !isComponent(c)) return;
    XtRemoveEventHandler(w, StructureNotifyMask, False, structureHandler, clientData);
    c->_realizeHookPending = False;
    c->runAfterRealizeHook();
}

void VkComponent::runAfterRealizeHook()
{
    if (_afterRealizeDone) return;
    // Set before the call, so a hook that gets back here does not run twice.
    _afterRealizeDone = True;
    vkGuard("afterRealizeHook", [this] { afterRealizeHook(); });
}

void VkComponent::setDefaultResources(Widget w, const String* resourceSpec)
{
    if (!w || !resourceSpec) return;
    // Each line is qualified with this component's name and merged below what
    // the database holds already, so that application defaults for the same
    // specification win.
    XrmDatabase defaults = nullptr;
    // With the name "panel", "title.labelString: Hi" becomes "*panel.title.labelString: Hi", while
    // "*labelString: Hi" becomes "*panel*labelString: Hi" without the extra dot.
    for (const String* line = resourceSpec; *line; ++line) {
        std::string spec = *line;
        std::string full = "*" + std::string(_name);
        if (!spec.empty() && spec[0] != '*' && spec[0] != '.') full += ".";
        full += spec;
        XrmPutLineResource(&defaults, full.c_str());
    }
    if (!defaults) return;
    XrmDatabase db = XtScreenDatabase(XtScreen(w));
    // False keeps existing entries. The call also consumes defaults, so it must not be destroyed
    // here.
    XrmCombineDatabase(defaults, &db, False);
}
