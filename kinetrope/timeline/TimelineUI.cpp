/*
 * Builds the nested widgets and routes their callbacks and pointer events to virtual operations.
 * create registers static functions with this as client data, and each one casts it back and calls
 * its virtual. As create runs inside the base constructor, before the derived object exists, it
 * only registers the handlers and does not call those operations.
 */
#include "kinetrope/timeline/TimelineUI.h"

#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>

namespace {
// The null ends the list, so it adds no defaults.
const String kDefaultTimelineUIResources[] = {nullptr};
}  // namespace

TimelineUI::TimelineUI(const char* name, Widget parent) : VkComponent(name) { create(parent); }

TimelineUI::TimelineUI(const char* name) : VkComponent(name) {}

const char* TimelineUI::className() { return "TimelineUI"; }

void TimelineUI::create(Widget parent)
{
    setDefaultResources(parent, kDefaultTimelineUIResources);
    _timelineForm =
        XtVaCreateWidget(_name, xmFormWidgetClass, parent, XmNresizePolicy, XmRESIZE_GROW, nullptr);
    // installDestroyHandler works on _baseWidget, so that must be set first.
    _baseWidget = _timelineForm;
    installDestroyHandler();
    // Attached on three sides, the frame follows the form's width, while its height comes from the
    // drawing area inside.
    _timelineFrame = XtVaCreateManagedWidget("timelineFrame", xmFrameWidgetClass, _timelineForm,
                                             XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                             XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                             XmNbottomAttachment, XmATTACH_NONE, nullptr);
    _timelinepixmap = XtVaCreateManagedWidget("timelinepixmap", xmDrawingAreaWidgetClass,
                                              _timelineFrame, XmNheight, GLOBAL_HEIGHT, nullptr);
    XtAddCallback(_timelinepixmap, XmNresizeCallback, resizeCallback, this);
    XtAddCallback(_timelinepixmap, XmNexposeCallback, exposeCallback, this);
    XtAddEventHandler(_timelinepixmap, ButtonPressMask, False, pressHandler, this);
    XtAddEventHandler(_timelinepixmap, ButtonReleaseMask, False, releaseHandler, this);
    // Motion is reported only while a button is held, so plain pointer movement does not reach
    // mouseDrag.
    XtAddEventHandler(_timelinepixmap, ButtonMotionMask, False, motionHandler, this);
    // Managed last, so the form settles its layout once with the children in place.
    XtManageChild(_timelineForm);
}

void TimelineUI::resizeCallback(Widget, XtPointer clientData, XtPointer)
{
    static_cast<TimelineUI*>(clientData)->resize();
}

void TimelineUI::exposeCallback(Widget, XtPointer clientData, XtPointer callData)
{
    auto* cb = static_cast<XmDrawingAreaCallbackStruct*>(callData);
    static_cast<TimelineUI*>(clientData)->expose(cb->event);
}

void TimelineUI::pressHandler(Widget, XtPointer clientData, XEvent* event, Boolean*)
{
    static_cast<TimelineUI*>(clientData)->mouseDown(event);
}

void TimelineUI::releaseHandler(Widget, XtPointer clientData, XEvent* event, Boolean*)
{
    static_cast<TimelineUI*>(clientData)->mouseRelease(event);
}

void TimelineUI::motionHandler(Widget, XtPointer clientData, XEvent* event, Boolean*)
{
    static_cast<TimelineUI*>(clientData)->mouseDrag(event);
}
