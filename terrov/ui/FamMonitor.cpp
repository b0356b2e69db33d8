/*
 * Turns the events of one shared file-alteration connection into change announcements for single
 * files. The constructor resolves the path, stores the file's time, device and inode, and
 * registers the monitor as the request's user data. famEventCB later drains the connection and
 * hands an event on if its monitor is still in the live list. The monitor compares a fresh stat
 * with the stored values and, on a difference, announces directly or through its gate.
 */
#include "terrov/ui/FamMonitor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <Vk/VkApp.h>

const char* const FamMonitor::monitorCallback = "monitorCallback";
FAMConnection FamMonitor::_connection;
XtInputId FamMonitor::_inputId = 0;

namespace {

// Monitors alive: an event queued for a monitor deleted meanwhile (its
// cancellation is acknowledged later) must not reach it.
std::vector<FamMonitor*>& liveMonitors()
{
    static std::vector<FamMonitor*> monitors;
    return monitors;
}

bool isLive(FamMonitor* monitor)
{
    const std::vector<FamMonitor*>& live = liveMonitors();
    return std::find(live.begin(), live.end(), monitor) != live.end();
}

}  // namespace

FamMonitor::Gate::~Gate() {}

FamMonitor* FamMonitor::monitor(const char* fileName, const char* dir)
{
    FamMonitor* monitor = new FamMonitor(fileName, dir);
    if (monitor->ok()) return monitor;
    delete monitor;
    return nullptr;
}

bool FamMonitor::openConnection()
{
    // The input id doubles as the "open" flag: a failed open leaves it 0, so the next monitor
    // tries again.
    if (_inputId) return true;
    if (!theApplication || FAMOpen2(&_connection, "terrov") != 0) return false;
    // Background commands must not inherit the connection.
    int fd = FAMCONNECTION_GETFD(&_connection);
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    _inputId = XtAppAddInput(theApplication->appContext(), fd,
                             reinterpret_cast<XtPointer>(XtInputReadMask), famEventCB, nullptr);
    return true;
}

std::string FamMonitor::resolve(const char* fileName, const char* dir)
{
    std::string name = fileName;
    if (name[0] == '/') return name;
    if (dir && *dir) {
        // The service matches names as given: no doubled separator.
        std::string beside = dir;
        if (beside.back() != '/') beside += '/';
        beside += name;
        // With dir "/maps" and name "a.dat", "/maps/a.dat" is taken only if it exists; otherwise
        // the bare name goes on to the working directory.
        if (access(beside.c_str(), F_OK) == 0) name = beside;
    }
    // A name found in a relative dir also gets here, as it still lacks the leading slash.
    if (name[0] != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (cwd) {
            name = std::string(cwd) + "/" + name;
            std::free(cwd);
        }
    }
    return name;
}

FamMonitor::FamMonitor(const char* fileName, const char* dir)
    : _mtime{0, 0}, _device(0), _inode(0), _request{}, _ok(false), _gate(nullptr)
{
    liveMonitors().push_back(this);
    if (!fileName || !*fileName || !openConnection()) return;
    _fileName = resolve(fileName, dir);
    struct stat st;
    if (stat(_fileName.c_str(), &st) != 0) {
        _fileName.clear();
        return;
    }
    // The baseline is taken before the watch starts, so a change made in between still differs
    // from it when an event arrives.
    remember(st);
    if (FAMMonitorFile(&_connection, _fileName.c_str(), &_request, this) == 0) _ok = true;
    else _fileName.clear();
}

FamMonitor::~FamMonitor()
{
    if (_ok) FAMCancelMonitor(&_connection, &_request);
    std::vector<FamMonitor*>& live = liveMonitors();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

int FamMonitor::connectionFd()
{
    return _inputId ? FAMCONNECTION_GETFD(&_connection) : -1;
}

void FamMonitor::famEventCB(XtPointer, int*, XtInputId*)
{
    // Events already read into the library's buffer no longer make the descriptor readable, so the
    // queue is emptied before returning.
    while (FAMPending(&_connection) > 0) {
        FAMEvent event;
        if (FAMNextEvent(&_connection, &event) < 0) return;
        FamMonitor* monitor = static_cast<FamMonitor*>(event.userdata);
        if (isLive(monitor)) monitor->famEvent(&event);
    }
}

void FamMonitor::famEvent(const FAMEvent* event)
{
    if (event->code != FAMChanged && event->code != FAMCreated) return;
    struct stat st;
    // A file that cannot be examined (removed in between) is no change.
    if (stat(_fileName.c_str(), &st) != 0 || !changed(st)) return;
    // Stored before announcing, so a second event for the same write finds no difference and stays
    // silent.
    remember(st);
    if (_gate) _gate->deliver(this);
    else announceNow();
}

bool FamMonitor::changed(const struct stat& st) const
{
    // Tests for "different", not "newer": putting back an older file with an earlier time counts
    // as a change too.
    return st.st_mtim.tv_sec != _mtime.tv_sec || st.st_mtim.tv_nsec != _mtime.tv_nsec ||
           st.st_dev != _device || st.st_ino != _inode;
}

void FamMonitor::remember(const struct stat& st)
{
    _mtime = st.st_mtim;
    _device = st.st_dev;
    _inode = st.st_ino;
}

void FamMonitor::announceNow()
{
    callCallbacks(monitorCallback, nullptr);
}
