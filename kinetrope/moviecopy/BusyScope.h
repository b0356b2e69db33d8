// The application's busy state for the length of a scope, and the shared
// progress dialog shown as the busy dialog while long work runs. Both do
// nothing in a process without an application object.
#ifndef KINETROPE_MOVIECOPY_BUSYSCOPE_H
#define KINETROPE_MOVIECOPY_BUSYSCOPE_H

class VkProgressDialog;

//! Busy from construction to destruction.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool _busy;
};

//! The progress dialog as the busy dialog, busy with a message key, at 0 %.
class ProgressScope {
public:
    explicit ProgressScope(const char* messageKey);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    //! Shows a percentage (nothing without the dialog).
    void setPercent(int percent);
    //! Whether the user asked to stop.
    bool interrupted();
    //! Takes the dialog down early (the busy state stays until the end).
    void hide();

private:
    VkProgressDialog* _dialog;
};

//! The shared progress dialog of the player's long operations.
VkProgressDialog* getTheProgressDialog();

#endif
