// Watches one file through the file alteration monitor service and
// announces "monitorCallback" (no call data) when the file changes: its
// modification time (to the nanosecond), device or inode differ from what
// was last seen. A rewrite in place gives a "changed" event, a replacement
// by rename only a "created" one; both are examined, and attribute changes
// that keep the time announce nothing.
//
// One connection per process, opened by the first monitor, read from a
// toolkit input of the application context and never closed. A gate may
// take over the announcements (to hold them back while its owner is busy).
#ifndef TERROV_UI_FAMMONITOR_H
#define TERROV_UI_FAMMONITOR_H

#include <fam.h>
#include <sys/stat.h>

#include <X11/Intrinsic.h>

#include <string>

#include <Vk/VkCallbackObject.h>

//! A watcher of one file.
class FamMonitor : public VkCallbackObject {
public:
    //! Receives the announcements in place of the monitor.
    class Gate {
    public:
        virtual ~Gate();
        //! The file changed: call monitor->announceNow(), now or later.
        virtual void deliver(FamMonitor* monitor) = 0;
    };

    //! A monitor of fileName (a bare name is looked for in dir first), or
    //! null when the file or the monitor service is not available.
    static FamMonitor* monitor(const char* fileName, const char* dir);

    //! Sets up the watch; ok() tells whether it works.
    FamMonitor(const char* fileName, const char* dir);
    //! Cancels the watch.
    ~FamMonitor() override;
    FamMonitor(const FamMonitor&) = delete;
    FamMonitor& operator=(const FamMonitor&) = delete;

    const char* className() const { return "FamMonitor"; }  //!< "FamMonitor"
    bool ok() const { return _ok; }                            //!< the file is watched
    const std::string& fileName() const { return _fileName; }  //!< absolute path

    //! Installs gate (not owned; null: announce at once).
    void setGate(Gate* gate) { _gate = gate; }
    //! Calls the receivers of "monitorCallback".
    void announceNow();

    //! The toolkit input callback of the connection.
    static void famEventCB(XtPointer clientData, int* source, XtInputId* id);
    //! Handles one event for this file.
    void famEvent(const FAMEvent* event);

    //! The connection's descriptor; -1 before the first monitor.
    static int connectionFd();

    //! The name of the announcement.
    static const char* const monitorCallback;

private:
    //! Opens the process's connection (once); false when the service fails.
    static bool openConnection();
    //! The absolute path of fileName, looked for in dir first.
    static std::string resolve(const char* fileName, const char* dir);
    //! Whether st differs from what was seen last.
    bool changed(const struct stat& st) const;
    void remember(const struct stat& st);

    std::string _fileName;  //!< absolute path
    struct timespec _mtime; //!< modification time last seen
    dev_t _device;          //!< device and inode last seen (a rename
    ino_t _inode;           //!< can keep the time)
    FAMRequest _request;    //!< the watch
    bool _ok;               //!< the file is watched
    Gate* _gate;            //!< takes the announcements, or null

    static FAMConnection _connection;  //!< the process's connection
    static XtInputId _inputId;         //!< its input; 0 while closed
};

#endif
