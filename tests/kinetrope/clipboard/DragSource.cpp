// A second Motif client for the drop tests: drags bytes under one target
// from its own window to a point of the screen, driving its own pointer
// through XTest on its own connection (Motif grabs the server during a
// drag), then exits with 0 once the drop finished.
//   drag_source <target> <data> <rootX> <rootY>
#include <Xm/DragDrop.h>
#include <Xm/Label.h>
#include <Xm/Xm.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Atom gTarget;
std::string gData;
int gToX, gToY, gStep = 0, gExit = 2;
Widget gLabel;
XtAppContext gApp;
int gFromX, gFromY;

Boolean convert(Widget, Atom*, Atom* target, Atom* type, XtPointer* value, unsigned long* length,
                int* format)
{
    if (*target != gTarget) return False;
    char* copy = XtMalloc(static_cast<Cardinal>(gData.size()));
    std::memcpy(copy, gData.data(), gData.size());
    *type = gTarget;
    *value = copy;
    *length = gData.size();
    *format = 8;
    return True;
}

void finished(Widget, XtPointer, XtPointer) { gExit = 0; }

void press(Widget w, XtPointer, XEvent* event, Boolean*)
{
    Arg args[5];
    Cardinal n = 0;
    XtSetArg(args[n], XmNexportTargets, &gTarget); ++n;
    XtSetArg(args[n], XmNnumExportTargets, 1); ++n;
    XtSetArg(args[n], XmNconvertProc, convert); ++n;
    XtSetArg(args[n], XmNdragOperations, XmDROP_COPY); ++n;
    Widget dc = XmDragStart(w, event, args, n);
    if (dc) XtAddCallback(dc, XmNdragDropFinishCallback, finished, nullptr);
}

// Press on the label, move to the drop point in steps, release.
void step(XtPointer, XtIntervalId*)
{
    Display* d = XtDisplay(gLabel);
    const int steps = 20;
    if (gStep == 0) {
        XTestFakeMotionEvent(d, -1, gFromX, gFromY, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
    } else if (gStep <= steps) {
        int x = gFromX + (gToX - gFromX) * gStep / steps;
        int y = gFromY + (gToY - gFromY) * gStep / steps;
        XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    } else if (gStep == steps + 3) {
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
    } else if (gStep > steps + 400) {
        std::exit(3);  // the drop never finished
    }
    XFlush(d);
    ++gStep;
    if (gExit == 0 && gStep > steps + 3) std::exit(0);
    XtAppAddTimeOut(gApp, 30, step, nullptr);
}

void mapped(Widget w, XtPointer, XEvent* event, Boolean*)
{
    if (event->type != MapNotify || gStep != 0) return;
    Position x = 0, y = 0;
    XtTranslateCoords(w, 20, 10, &x, &y);
    gFromX = x;
    gFromY = y;
    XtAppAddTimeOut(gApp, 300, step, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) return 2;
    int one = 1;
    char* args[] = {argv[0], nullptr};
    Widget top = XtVaAppInitialize(&gApp, "DragSource", nullptr, 0, &one, args, nullptr, XmNx, 20,
                                   XmNy, 20, nullptr);
    gTarget = XInternAtom(XtDisplay(top), argv[1], False);
    gData = argv[2];
    gToX = std::atoi(argv[3]);
    gToY = std::atoi(argv[4]);
    gLabel = XtVaCreateManagedWidget("source", xmLabelWidgetClass, top, XmNwidth, 80, XmNheight, 40,
                                     XmNrecomputeSize, False, nullptr);
    XtAddEventHandler(gLabel, ButtonPressMask, False, press, nullptr);
    XtAddEventHandler(gLabel, StructureNotifyMask, False, mapped, nullptr);
    XtRealizeWidget(top);
    XtAppMainLoop(gApp);
    return gExit;
}
