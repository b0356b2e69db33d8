// The player's top-level window: File, Edit and View panes, a popup menu on
// the player area, and the open and Save As dialogs. Every command forwards
// to the controller; the window keeps the menus' states in step.
#ifndef KINETROPE_WINDOW_PLAYWINDOW_H
#define KINETROPE_WINDOW_PLAYWINDOW_H

#include "Vk/VkWindow.h"
#include "movie/api/MVtypes.h"

class Composition;
class Play;
class VkFileSelectionDialog;
class VkcMediaFSBDialog;
class VkMenuItem;
class VkSubMenu;

//! A player window.
class PlayWindow : public VkWindow {
public:
    PlayWindow(const char* name, Composition* document, ArgList args = nullptr,
               Cardinal argCount = 0);
    ~PlayWindow() override;
    const char* className() override;
    Boolean okToQuit() override;
    void afterRealizeHook() override;

    virtual void openFile(Widget w, XtPointer callData);
    virtual void saveas(Widget w, XtPointer callData);
    virtual void copy(Widget w, XtPointer callData);
    virtual void prefs(Widget w, XtPointer callData);
    virtual void quit(Widget w, XtPointer callData);
    virtual void zoom(Widget w, XtPointer callData);
    virtual void zoomIn(Widget w, XtPointer callData);
    virtual void zoomOut(Widget w, XtPointer callData);
    virtual void speed(Widget w, XtPointer callData);
    virtual void secondsTimeUnit(Widget w, XtPointer callData);
    virtual void framesTimeUnit(Widget w, XtPointer callData);
    virtual void timecodeTimeUnit(Widget w, XtPointer callData);
    virtual void playSelectionOnly(Widget w, XtPointer callData);
    virtual void playEveryFrame(Widget w, XtPointer callData);
    virtual void playOnceMode(Widget w, XtPointer callData);
    virtual void playLoopMode(Widget w, XtPointer callData);
    virtual void playSwingMode(Widget w, XtPointer callData);
    virtual void toggleMenus(Widget w, XtPointer callData);
    virtual void toggleTransport(Widget w, XtPointer callData);

    // Commands no menu offers.
    //! Does nothing.
    virtual void newFile(Widget w, XtPointer callData);
    //! Deletes the window (the last one gone ends a running application).
    virtual void close(Widget w, XtPointer callData);
    //! The controller's externalControl (which has no effect).
    virtual void externalControl(Widget w, XtPointer callData);
    //! Prints the document's structure on standard output.
    virtual void debugStructure();
    //! Their toolkit callbacks, for whoever offers them: each calls the
    //! window given as client data.
    static void newFileCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void closeCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void externalControlCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void debugStructureCallback(Widget w, XtPointer clientData, XtPointer callData);

    Widget getPopupMenu() const { return _popupMenu; }
    void setPlayModeMenu(__MVloopmode mode);
    void setPlaySpeedMenu(double speed);
    void setZoomMenu(int index);
    void enablePlaySelectionOnly(bool on);
    void enableMenusWhenPlayable(bool on);
    //! A menu item of a pane (or of its submenus), or NULL.
    VkMenuItem* findItem(const char* pane, const char* item);
    Play* controller() const { return _play; }
    VkSubMenu* viewMenu() const { return _viewMenu; }
    VkSubMenu* editMenu() const { return _editMenu; }
    VkcMediaFSBDialog* openDialog() const { return _openDialog; }
    VkFileSelectionDialog* saveAsDialog() const { return _saveAsDialog; }
    Widget popupToggle(const char* name) const;
    //! A key pressed in the program: while the menu bar is hidden, the
    //! accelerators its entries show still act.
    void keyPressed(XKeyEvent* event);

private:
    //! Keeps the work area at least as wide as the menu bar in one row.
    void keepMenuBarWidth();
    void buildMenus();
    void buildPopup();
    void fillEntries(const char* submenu, int count, float (*value)(int), float selected,
                     XtCallbackProc callback);
    static void popupHandler(Widget w, XtPointer clientData, XEvent* event, Boolean*);

    Play* _play;
    VkSubMenu* _fileMenu;
    VkSubMenu* _editMenu;
    VkSubMenu* _viewMenu;
    Widget _popupMenu;
    VkFileSelectionDialog* _saveAsDialog;
    VkcMediaFSBDialog* _openDialog;
    Widget _menuBarWidth;  //!< an invisible gadget as wide as the menu bar
};

#endif
