// The dial: a round knob whose pointer the user turns with button 1.
//
// Resources: "value", "minimum" (0), "maximum" (100), "startAngle" (degrees
// counter-clockwise from three o'clock where the minimum lies, 225),
// "angleRange" (degrees the pointer sweeps clockwise from there to the
// maximum, 270), "dialMarkers" (tick marks spread over the range, 0),
// "markerLength" (pixels, 4), "dialVisual" (0 a pointer only, 1 also fills
// the swept arc). Callbacks "dragCallback" while turning and
// "valueChangedCallback" on release get a VrDialCallbackStruct.
#ifndef VR_VRDIAL_H
#define VR_VRDIAL_H

#include <Xm/Xm.h>

#ifndef XmNstartAngle
#define XmNstartAngle "startAngle"
#endif
#ifndef XmNangleRange
#define XmNangleRange "angleRange"
#endif
#ifndef XmNdialMarkers
#define XmNdialMarkers "dialMarkers"
#endif
#ifndef XmNmarkerLength
#define XmNmarkerLength "markerLength"
#endif
#ifndef XmNdialVisual
#define XmNdialVisual "dialVisual"
#endif

//! Call data of the dial's callbacks.
struct VrDialCallbackStruct {
    int reason;      //!< XmCR_DRAG or XmCR_VALUE_CHANGED
    XEvent* event;   //!< the event, or NULL
    int value;       //!< the dial's value
};

//! Widget class of the dial.
extern WidgetClass vrDialWidgetClass;

//! Makes an unmanaged dial.
Widget VrCreateDial(Widget parent, const char* name, ArgList args, Cardinal argCount);

//! The value for a pointer angle (degrees counter-clockwise from three
//! o'clock): angles outside the range go to the nearer end.
int VrDialValueForAngle(double angle, int minimum, int maximum, int startAngle, int angleRange);

//! The pointer angle for a value.
double VrDialAngleForValue(int value, int minimum, int maximum, int startAngle, int angleRange);

#endif
