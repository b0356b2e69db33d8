// The top-level window of one configuration file: its File menu, its title,
// the logo form shown before a map, the file's parser and the viewer
// window. It is also the window the parser serves (titles, errors, the
// viewer it makes, resources, file monitoring and quiet-period time-outs).
//
// A monitored re-read that comes due while this window's parse, load or
// re-read runs (in a nested loop of a question or of a time-out) waits
// until that work ends; at most one waits.
#ifndef TERROV_APP_APPHOLDER_H
#define TERROV_APP_APPHOLDER_H

#include <X11/Intrinsic.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include <Vk/VkMsgWindow.h>

#include "terrov/parser/ParserHolder.h"
#include "terrov/ui/FamMonitor.h"

class AppHolderForm;
class Parser;
class VkMenuAction;
class VkMenuSeparator;
class VkSubMenu;
class WindowApp;

//! A top-level window of the map viewer.
class AppHolder : public VkMsgWindow, public ParserHolder, private FamMonitor::Gate {
public:
    //! Builds the window with its logo form and File menu.
    AppHolder(const char* name, ArgList args = nullptr, Cardinal nArgs = 0);
    //! Deletes the form, the parser and the viewer.
    ~AppHolder() override;
    const char* className() override;
    Boolean okToQuit() override;
    void afterRealizeHook() override;

    //! Opens a configuration file in this window. True when it was parsed
    //! and its map shown; otherwise the window keeps its parser, map, file
    //! and title.
    bool parseFile(const char* path);
    //! The title and icon name for a file's base name (null or empty: the
    //! version line alone).
    void setBasicTitle(const char* name) override;
    void restoreTitle() override;

    //! Installs the viewer window, deleting the one it replaces.
    void setChild(WindowApp* child);
    //! Deletes the viewer window, if any, and one made but not yet shown.
    void deleteCurrentChild();
    //! Owns child, made but not yet shown (WindowApp's constructor); one
    //! made before and never shown is deleted.
    void adoptChild(WindowApp* child);
    //! child is being deleted.
    void forgetChild(WindowApp* child);

    // The File menu's operations.
    virtual void CopyOtherWindow(Widget w, XtPointer callData);
    virtual void OpenOtherWindow(Widget w, XtPointer callData);
    virtual void close(Widget w, XtPointer callData);
    virtual void openFile(Widget w, XtPointer callData);
    virtual void quit(Widget w, XtPointer callData);
    virtual void reopen(Widget w, XtPointer callData);

    static void openFileCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void OpenOtherWindowCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void reopenCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void CopyOtherWindowCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void closeCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void quitCallback(Widget w, XtPointer clientData, XtPointer callData);

    //! The debugging hook's X event handler.
    static void propertyChangedCallback(Widget w, XtPointer clientData, XEvent* event,
                                        Boolean* cont);
    //! Hands a property change of the debug atom to the hook.
    void propertyChanged(XPropertyEvent* event);

    // ParserHolder.
    void postError(const char* text, const char* help) override;
    ParserViewer* createViewer(const char* name) override;
    const char* getResource(const char* name, const char* className) override;
    VkCallbackObject* monitorFile(const char* fileName, const char* dir) override;
    unsigned long addNoEventTimeOut(unsigned long ms, ParserTimeOutProc proc,
                                    void* clientData) override;
    void removeNoEventTimeOut(unsigned long id) override;

    //! Runs work (a parse, load or re-read of this window); a re-read that
    //! comes due meanwhile runs after it.
    void runWork(const std::function<void()>& work);

    WindowApp* child() const { return _child; }          //!< the viewer, or null
    //! The viewer a load in progress made, not yet shown, or null.
    WindowApp* madeChild() const { return _madeChild; }
    //! The parser of the file shown (not of a load in progress), or null.
    Parser* parser() const { return _parser.get(); }
    AppHolderForm* form() const { return _form; }        //!< the logo form
    //! The last file opened here, or null.
    const char* lastFileParsed() const { return _lastFileParsed ? _lastFileParsed->c_str() : nullptr; }
    VkSubMenu* filePane() const { return _filePane; }    //!< the File menu

private:
    //! A quiet-period time-out of the parser.
    struct TimeOut {
        ParserTimeOutProc proc;  //!< the parser's procedure
        void* clientData;        //!< its data
        unsigned long id;        //!< the underlying time-out's handle
        bool fired;              //!< its quiet period has passed
    };
    void deliver(FamMonitor* monitor) override;
    //! Runs what came due while work ran, as work of its own.
    void runDeferred();
    //! The title name of a path: after its last '/', cut at its last '.'.
    static std::string titleName(const char* path);
    static void timeOutProc(void* clientData, unsigned long* id);
    //! Asks for a configuration file; null when the user cancels.
    const char* askForFile();

    AppHolderForm* _form;                 //!< owned logo form
    VkSubMenu* _filePane;                 //!< "filePane2"
    VkMenuAction* _openButton;            //!< its items, in menu order
    VkMenuAction* _openOtherButton;
    VkMenuAction* _reopenButton;
    VkMenuAction* _copyOtherButton;
    VkMenuSeparator* _separator;
    VkMenuAction* _closeButton;
    VkMenuAction* _exitButton;
    WindowApp* _child;                    //!< owned viewer, or null
    WindowApp* _madeChild;                //!< owned viewer not yet shown, or null
    std::unique_ptr<Parser> _parser;      //!< of the current file, or null
    std::unique_ptr<std::string> _lastFileParsed;  //!< or null
    std::list<TimeOut> _timeOuts;         //!< pending quiet-period time-outs
    int _working;                         //!< parse, load or re-read levels running
    unsigned long _deferredTimeOut;       //!< a time-out due meanwhile, or 0
    bool _deferredChange;                 //!< a change announced meanwhile
};

#endif
