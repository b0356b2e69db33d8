// The map's examiner viewer. While the application is busy (a load or
// re-read in progress), exposures of the 3-D view are repainted once, when
// the work lets the event loop run again, instead of at each busy message
// that uncovers the view: the stale map is not drawn again and again.
#ifndef TERROV_VIEWER_TERROVEXAMINERVIEWER_H
#define TERROV_VIEWER_TERROVEXAMINERVIEWER_H

#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>

//! The examiner viewer of the map window.
class TerrovExaminerViewer : public SoXtExaminerViewer {
public:
    TerrovExaminerViewer(Widget parent, const char* name);

protected:
    void redraw() override;
};

#endif
