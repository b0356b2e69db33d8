// The core class part of a Vr widget that subclasses a Motif widget and
// inherits everything it does not set itself (resize, expose, translations,
// geometry, accelerators). Used only by the Vr widgets' own sources.
#ifndef PLATFORM_VR_VR_VRCORECLASS_H
#define PLATFORM_VR_VR_VRCORECLASS_H

#include <X11/IntrinsicP.h>

//! What a Vr subclass sets in its core class part; the rest is inherited.
struct VrCoreClassSettings {
    WidgetClass superclass;            //!< the Motif class extended
    const char* className;             //!< the class name resources see
    Cardinal widgetSize;               //!< sizeof the instance record
    XtResourceList resources;          //!< the subclass's own resources
    Cardinal numResources;             //!< how many
    XtInitProc initialize = nullptr;   //!< set-up of a new instance
    XtRealizeProc realize = XtInheritRealize; //!< window creation
    XtWidgetProc destroy = nullptr;    //!< release of the subclass state
    XtSetValuesFunc setValues = nullptr; //!< resource changes
};

//! The core class part for `s`, inheriting what it leaves out.
inline CoreClassPart VrCoreClass(const VrCoreClassSettings& s)
{
    return {
        s.superclass,                                          // superclass
        const_cast<char*>(s.className),                        // class_name
        s.widgetSize,                                          // widget_size
        nullptr, nullptr, False,                               // class init, part init, inited
        s.initialize, nullptr,                                 // initialize, hook
        s.realize,                                             // realize
        nullptr, 0,                                            // actions
        s.resources, s.numResources,                           // resources
        NULLQUARK, True, XtExposeCompressMaximal, True, False, // xrm_class, compression
        s.destroy,                                             // destroy
        XtInheritResize, XtInheritExpose,                      // resize, expose
        s.setValues, nullptr, XtInheritSetValuesAlmost, nullptr, // set values family
        nullptr,                                               // accept_focus
        XtVersion, nullptr, XtInheritTranslations,             // version, private, tm
        XtInheritQueryGeometry, XtInheritDisplayAccelerator,   // query geometry, accelerators
        nullptr,                                               // extension
    };
}

#endif
