// A viewer with decoration: thumb wheels and application buttons in the left
// trim, a wheel and labels in the bottom trim, and in the right trim a wheel
// and the column of viewer buttons (pick, view, help, home, set home, view
// all, seek and the subclass's own). The base form always has four children
// (render area, left, bottom and right trim forms), the right trim form two
// (its wheel and "buttonForm"), whether the decoration is shown or not.
#ifndef SOXT_FULL_VIEWER_H
#define SOXT_FULL_VIEWER_H

#include "Inventor/Xt/viewers/SoXtViewer.h"

#include <vector>

class SoXtThumbWheel;

class SoXtFullViewer : public SoXtViewer {
public:
    //! What the viewer builds besides the render area.
    enum BuildFlag { BUILD_NONE = 0x00, BUILD_DECORATION = 0x01, BUILD_POPUP = 0x02, BUILD_ALL = 0xff };

    ~SoXtFullViewer() override;

    //! Shows or hides the trim areas around the render area.
    void setDecoration(SbBool onOrOff);
    SbBool isDecoration() const { return _decoration; }
    //! The button-3 pop-up menu of the viewer.
    void setPopupMenuEnabled(SbBool trueOrFalse);
    SbBool isPopupMenuEnabled() const { return _popupEnabled; }
    //! The column in the left trim that stacks application buttons and components.
    Widget getAppPushButtonParent() const { return _appButtonForm; }
    void addAppPushButton(Widget newButton);
    void insertAppPushButton(Widget newButton, int index);
    void removeAppPushButton(Widget oldButton);
    int findAppPushButton(Widget oldButton) const;
    int lengthAppPushButton() const { return static_cast<int>(_appButtons.size()); }
    //! The widget of the render area inside the decoration.
    Widget getRenderAreaWidget() const { return _raWidget; }
    //! The three trim forms.
    Widget getLeftTrimForm() const { return _leftTrimForm; }
    Widget getBottomTrimForm() const { return _bottomTrimForm; }
    Widget getRightTrimForm() const { return _rightTrimForm; }
    //! The column of viewer buttons in the right trim.
    Widget getButtonForm() const { return _buttonForm; }
    void setViewing(SbBool onOrOff) override;
    //! The help card shown by the help button.
    virtual void openViewerHelpCard();

protected:
    SoXtFullViewer(Widget parent, const char* name, SbBool buildInsideParent, BuildFlag flag,
                   Type type, SbBool buildNow);
    //! Builds the form, the render area and the decoration.
    Widget buildWidget(Widget parent);
    //! Adds the viewer buttons to the button column; subclasses append theirs after.
    virtual void createViewerButtons(Widget parent);
    //! Thumb-wheel drags (value in radians of wheel turn).
    virtual void leftWheelMotion(float) {}
    virtual void bottomWheelMotion(float) {}
    virtual void rightWheelMotion(float) {}
    //! Help text of the help card.
    virtual const char* getHelpText() const;
    void viewingChanged() override;
    //! Viewer buttons made by createViewerButtons, in order.
    std::vector<Widget> _viewerButtons;

private:
    void buildDecoration(Widget form);
    void layoutRenderArea();
    void buildPopupMenu();
    static void wheelStartCB(void* data, SoXtThumbWheel* wheel, float value);
    static void wheelDragCB(void* data, SoXtThumbWheel* wheel, float value);
    static void wheelFinishCB(void* data, SoXtThumbWheel* wheel, float value);
    static void buttonCB(Widget w, XtPointer client, XtPointer call);
    static void popupEH(Widget w, XtPointer client, XEvent* event, Boolean* cont);
    static void popupItemCB(Widget w, XtPointer client, XtPointer call);

    int _buildFlag;
    SbBool _decoration;
    SbBool _popupEnabled;
    Widget _form = nullptr;
    Widget _raWidget = nullptr;
    Widget _leftTrimForm = nullptr;
    Widget _bottomTrimForm = nullptr;
    Widget _rightTrimForm = nullptr;
    Widget _appButtonForm = nullptr;
    Widget _buttonForm = nullptr;
    Widget _popupMenu = nullptr;
    SoXtThumbWheel* _leftWheel = nullptr;
    SoXtThumbWheel* _bottomWheel = nullptr;
    SoXtThumbWheel* _rightWheel = nullptr;
    float _wheelValue = 0.f;
    std::vector<Widget> _appButtons;
};

#endif
