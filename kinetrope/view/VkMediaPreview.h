// The base of media views: a zoom within the view's bounds and the
// notifications every view answers.
#ifndef KINETROPE_VIEW_VKMEDIAPREVIEW_H
#define KINETROPE_VIEW_VKMEDIAPREVIEW_H

#include <cstdint>

#include "Vk/VkComponent.h"
#include "platform/mediaparams/Timecode.h"

//! Call data of newMediaContent_CB: the times whose content changed.
struct MediaContent_CBStruct {
    int64_t first;
    int64_t last;
    uint32_t timeScale;
};

//! A view of media.
class VkMediaPreview : public VkComponent {
public:
    explicit VkMediaPreview(const char* name);
    ~VkMediaPreview() override;
    const char* className() override;
    void show() override;
    void hide() override;

    //! The zoom the view takes (1.0 to 1.0 here).
    virtual void getZoomBounds(double* minimum, double* maximum);
    //! Stores the zoom when it lies within the bounds.
    virtual void setZoom(double zoom);
    virtual double getZoom();
    virtual void newSelection_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void newSpeed_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Part of the media changed (a range record).
    virtual void newMediaContent_CB(VkCallbackObject* caller, void* clientData, void* callData) = 0;
    virtual void resize(Widget w, XtPointer callData);
    //! Moves to the timecode, counted from a zero timecode of its type.
    virtual void gotoTimecode(const DMtimecode& timecode) = 0;

protected:
    double _zoom;
};

#endif
