/*
 * Runs one top-level map window: it builds the menu and logo form, loads configuration files, and
 * owns the parser and viewer. A load builds a new parser and viewer beside the current ones and
 * swaps them in only on success. Loads and re-reads go through runWork, which counts nesting
 * levels. File changes and time-outs that come due during work are recorded, and the outermost
 * level runs them before it returns.
 */
#include "terrov/app/AppHolder.h"

#include <Xm/Form.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <Vk/VkApp.h>
#include <Vk/VkErrorDialog.h>
#include <Vk/VkFileSelectionDialog.h>
#include <Vk/VkMenuAction.h>
#include <Vk/VkMenuSeparator.h>
#include <Vk/VkResource.h>
#include <Vk/VkSubMenu.h>

#include "lib/dv/misc/DvError.h"
#include "lib/ovk/misc/OvkManualHelp.h"
#include "lib/version/Version.h"
#include "terrov/app/AppHolderForm.h"
#include "terrov/app/DebugInterface.h"
#include "terrov/app/WindowApp.h"
#include "terrov/parser/Parser.h"
#include "terrov/ui/TerrovUtils.h"
#include "terrov/viewer/TerrovViewer.h"

namespace {
String defaultAppHolderResources[] = {nullptr};
}

AppHolder::AppHolder(const char* name, ArgList args, Cardinal nArgs)
    : VkMsgWindow(name, args, nArgs),
      _form(nullptr),
      _filePane(nullptr),
      _openButton(nullptr),
      _openOtherButton(nullptr),
      _reopenButton(nullptr),
      _copyOtherButton(nullptr),
      _separator(nullptr),
      _closeButton(nullptr),
      _exitButton(nullptr),
      _child(nullptr),
      _madeChild(nullptr),
      _working(0),
      _deferredTimeOut(0),
      _deferredChange(false)
{
    setDefaultResources(_baseWidget, defaultAppHolderResources);

    _form = new AppHolderForm("appHolderForm", _mainWindowWidget);
    XtVaSetValues(_form->baseWidget(), XmNwidth, 885, XmNheight, 722, nullptr);
    addView(_form);
    _form->setParent(this);

    _filePane = addMenuPane("filePane2");
    _openButton = _filePane->addAction("openButton2", openFileCallback, this);
    _openOtherButton = _filePane->addAction("openOtherButton", OpenOtherWindowCallback, this);
    _reopenButton = _filePane->addAction("reopenButton", reopenCallback, this);
    _copyOtherButton = _filePane->addAction("copyOtherButton", CopyOtherWindowCallback, this);
    _separator = _filePane->addSeparator();
    _closeButton = _filePane->addAction("closeButton2", closeCallback, this);
    _exitButton = _filePane->addAction("exitButton2", quitCallback, this);

    setBasicTitle(nullptr);
    ovkAddManualHelp(this);

    char* cwd = getcwd(nullptr, 0);
    if (cwd) {
        // The file dialog starts in the process's working directory; getcwd allocated the string,
        // so it is freed here.
        getTheFileSelectionDialog()->setDirectory(cwd);
        std::free(cwd);
    }
    XtAddEventHandler(_baseWidget, PropertyChangeMask, False, propertyChangedCallback, this);
}

// The order matters. Deleting the viewer calls forgetChild, which uses _form, so the form pointer
// is cleared before that. Time-outs still pending are cancelled last because they carry a pointer
// to this object.
AppHolder::~AppHolder()
{
    XtRemoveEventHandler(_baseWidget, PropertyChangeMask, False, propertyChangedCallback, this);
    delete _form;
    _form = nullptr;
    _parser.reset();
    deleteCurrentChild();
    for (const TimeOut& record : _timeOuts)
        if (!record.fired) ::removeNoEventTimeOut(record.id);
}

const char* AppHolder::className() { return "AppHolder"; }

Boolean AppHolder::okToQuit()
{
    // A shown viewer decides; the form is asked only when there is none.
    return _child ? _child->okToQuit() : _form->okToQuit();
}

void AppHolder::afterRealizeHook()
{
    // Owning the selection named by the debug atom lets other clients find this window, which must
    // already exist; hence the call after realization.
    XSetSelectionOwner(XtDisplay(_baseWidget), DebugInterface::getAtom(), XtWindow(_baseWidget),
                       XtLastTimestampProcessed(XtDisplay(_baseWidget)));
    VkMsgWindow::afterRealizeHook();
}

void AppHolder::setBasicTitle(const char* name)
{
    if (name && *name) {
        std::string title = std::string(getVersionString()) + ": " + name;
        setTitle(title.c_str());
        setIconName(name);
    } else {
        setTitle(getVersionString());
        setIconName(theApplication->name());
    }
}

void AppHolder::restoreTitle()
{
    if (_lastFileParsed) setBasicTitle(titleName(_lastFileParsed->c_str()).c_str());
}

// "/maps/a.b.cfg" gives "a.b", and ".cfg" gives an empty name.
std::string AppHolder::titleName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    std::string name = slash ? slash + 1 : path;
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

bool AppHolder::parseFile(const char* path)
{
    const std::string file = path;  // path may be our own copy
    size_t slash = file.rfind('/');
    // For "/x.cfg" the slash is at 0 and the directory would come out empty, so "/" is used. A
    // path without a slash leaves the dialog's directory alone.
    if (slash != std::string::npos)
        getTheFileSelectionDialog()->setDirectory(slash ? file.substr(0, slash).c_str() : "/");
    // The file is parsed and loaded aside: the parser, viewer, file and
    // title shown stay until the new map replaces them, and a failure
    // leaves them as they were.
    std::unique_ptr<Parser> next(new Parser(this));
    bool done = false;
    // The lambda runs before runWork returns, so capturing locals by reference is sound. Deferred
    // work also runs inside this call, after the lambda.
    runWork([&] {
        if (!next->parseFile(file.c_str(), nullptr) || !next->operate()) return;
        // The old parser goes before any deferred re-read could reach it.
        _parser.swap(next);
        // After the swap, next holds the old parser, which is destroyed here.
        next.reset();
        _lastFileParsed.reset(new std::string(file));
        // A file without a name before its extension shows the version
        // line alone, also after another file.
        setBasicTitle(titleName(file.c_str()).c_str());
        done = true;
    });
    if (!done) {
        delete _madeChild;  // a viewer the failed parse made, never shown
        next.reset();
        // Puts back the title of the file still shown; if none was ever loaded, the title is left
        // as it is.
        restoreTitle();
    }
    return done;
}

void AppHolder::setChild(WindowApp* child)
{
    FATAL_ASSERT(child);
    // From here on the child is no longer a spare, so a later adoptChild or failed parse does not
    // delete it.
    if (_madeChild == child) _madeChild = nullptr;
    XtVaSetValues(child->baseWidget(), XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                  XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                  XmATTACH_FORM, nullptr);
    // The viewer shown until now goes once its successor is ready.
    WindowApp* old = _child;
    // Cleared before the delete, so that forgetChild finds no match and does not bring the logo
    // back between two viewers.
    _child = nullptr;
    delete old;
    child->VkComponent::show();
    _child = child;
    _form->setLogoShown(false);
}

void AppHolder::adoptChild(WindowApp* child)
{
    // At most one unshown viewer is held; deleting null is harmless when there is none.
    delete _madeChild;
    _madeChild = child;
}

void AppHolder::forgetChild(WindowApp* child)
{
    if (_child == child) {
        _child = nullptr;
        // With no viewer left the logo returns, except during destruction, when the form is
        // already gone.
        if (_form) _form->setLogoShown(true);
    }
    if (_madeChild == child) _madeChild = nullptr;
}

void AppHolder::deleteCurrentChild()
{
    // The viewer's destructor comes back through forgetChild.
    delete _child;
    delete _madeChild;
    _child = nullptr;
    _madeChild = nullptr;
}

void AppHolder::propertyChangedCallback(Widget, XtPointer clientData, XEvent* event, Boolean*)
{
    FATAL_ASSERT(event->type == PropertyNotify);
    static_cast<AppHolder*>(clientData)->propertyChanged(&event->xproperty);
}

void AppHolder::propertyChanged(XPropertyEvent* event)
{
    // The handler sees every property change on the window; those of other atoms are ignored.
    if (event->atom == DebugInterface::getAtom()) DebugInterface::processMessage(this, event);
}

// --- What the parser asks of its window ---

void AppHolder::postError(const char* text, const char* help)
{
    std::string shown = text ? text : "";
    if (help && *help) shown += std::string("\n\n") + help;
    getTheErrorDialog()->postText(shown.c_str(), this);
}

ParserViewer* AppHolder::createViewer(const char* name)
{
    return new TerrovViewer(name, this);
}

const char* AppHolder::getResource(const char* name, const char* className)
{
    return VkGetResource(name, className);
}

VkCallbackObject* AppHolder::monitorFile(const char* fileName, const char* dir)
{
    FamMonitor* monitor = FamMonitor::monitor(fileName, dir);
    // With this window as gate, the monitor's changes arrive at deliver, which can hold them back.
    if (monitor) monitor->setGate(this);
    return monitor;
}

void AppHolder::deliver(FamMonitor* monitor)
{
    if (_working) {
        // A flag is enough: several changes during one piece of work lead to a single re-read.
        _deferredChange = true;
        return;
    }
    runWork([monitor] { monitor->announceNow(); });
}

unsigned long AppHolder::addNoEventTimeOut(unsigned long ms, ParserTimeOutProc proc,
                                           void* clientData)
{
    _timeOuts.push_back(TimeOut{proc, clientData, 0, false});
    // The id is known only after the time-out is started, so it is filled in through a reference,
    // which stays valid because a std::list does not move its elements.
    TimeOut& record = _timeOuts.back();
    record.id = ::addNoEventTimeOut(theApplication->appContext(), ms, timeOutProc, this);
    return record.id;
}

void AppHolder::removeNoEventTimeOut(unsigned long id)
{
    for (auto it = _timeOuts.begin(); it != _timeOuts.end(); ++it) {
        if (it->id != id) continue;
        // A fired one only waits here; the underlying record is gone.
        if (it->fired) {
            // Clearing the deferred id keeps runDeferred from looking for a time-out that was
            // cancelled after firing.
            if (_deferredTimeOut == id) _deferredTimeOut = 0;
        } else {
            ::removeNoEventTimeOut(id);
        }
        _timeOuts.erase(it);
        return;
    }
}

// Firing only marks the record, so the parser can still cancel it while it waits. When nothing is
// running, the empty work passed to runWork makes it go straight to runDeferred.
void AppHolder::timeOutProc(void* clientData, unsigned long* id)
{
    AppHolder* holder = static_cast<AppHolder*>(clientData);
    for (TimeOut& record : holder->_timeOuts)
        if (record.id == *id) record.fired = true;
    holder->_deferredTimeOut = *id;
    if (holder->_working == 0) holder->runWork(nullptr);
}

void AppHolder::runWork(const std::function<void()>& work)
{
    _working++;
    // The destructor lowers the count even if the work throws; a count stuck above zero would
    // defer everything from then on.
    struct Leave {
        int& working;
        ~Leave() { working--; }
    } leave{_working};
    if (work) work();
    // Work nested in other work sees 2 here and skips this; the outer level sees 1 and runs what
    // was deferred. The count stays at 1 meanwhile, so anything new that comes due is recorded and
    // picked up by the loop.
    if (_working == 1) runDeferred();
}

void AppHolder::runDeferred()
{
    for (;;) {
        if (_deferredTimeOut) {
            unsigned long id = _deferredTimeOut;
            // Cleared before the procedure runs, so a time-out that comes due during it is not
            // wiped out afterwards.
            _deferredTimeOut = 0;
            for (auto it = _timeOuts.begin(); it != _timeOuts.end(); ++it) {
                if (it->id != id) continue;
                // The record is copied and erased first, because the procedure may itself add or
                // remove time-outs.
                TimeOut record = *it;
                _timeOuts.erase(it);
                record.proc(record.clientData, &id);
                break;
            }
            continue;
        }
        if (_deferredChange) {
            _deferredChange = false;
            // The monitor is taken from the current parser, since the one that announced the
            // change may have gone with a replaced parser.
            FamMonitor* monitor =
                _parser ? dynamic_cast<FamMonitor*>(_parser->getMonitor()) : nullptr;
            if (monitor) monitor->announceNow();
            continue;
        }
        return;
    }
}
