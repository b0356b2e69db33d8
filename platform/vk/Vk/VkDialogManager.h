// Process-wide dialog managers: one manager per kind, one dialog widget per
// parent shell, messages and titles given as resource keys.
#ifndef VK_VKDIALOGMANAGER_H
#define VK_VKDIALOGMANAGER_H

#include <map>

#include "Vk/VkComponent.h"

class VkSimpleWindow;

//! Base of the error, warning, info, question, busy and file-selection dialogs.
class VkDialogManager : public VkComponent {
public:
    //! How a dialog was answered.
    enum VkDialogReason { NONE = -1, CANCEL = 0, OK = 1, APPLY = 2 };

    explicit VkDialogManager(const char* name);
    ~VkDialogManager() override;
    const char* className() override;

    //! Shows the dialog over parent (NULL: the first shown window) without waiting.
    virtual Widget post(const char* msg = nullptr, VkSimpleWindow* parent = nullptr);
    //! Shows the dialog over the shell of a widget.
    virtual Widget post(const char* msg, Widget parent);
    //! Shows the dialog; the callbacks get (dialog, clientData, call data) on OK or Cancel.
    virtual Widget post(const char* msg, XtCallbackProc okCB, XtCallbackProc cancelCB,
                        XtPointer clientData, VkSimpleWindow* parent = nullptr);
    //! Shows the dialog application-modal and waits; OK (1), CANCEL (0) or APPLY (2).
    virtual int postAndWait(const char* msg = nullptr, VkSimpleWindow* parent = nullptr);
    //! As postAndWait, choosing which buttons show.
    virtual int postAndWait(const char* msg, Boolean ok, Boolean cancel, Boolean apply = False,
                            Boolean help = False, VkSimpleWindow* parent = nullptr);
    //! Shows a text as it is (not looked up as a resource key), without waiting.
    Widget postText(const char* text, VkSimpleWindow* parent = nullptr);
    //! Shows a text as it is over the shell of a widget.
    Widget postText(const char* text, Widget parent);
    //! Hides the dialog (a waiting postAndWait answers CANCEL).
    virtual void unpost();
    //! Title for the next posts, from a resource key (its text, else the key itself).
    void setTitle(const char* key);
    //! Button labels for the next posts, from resource keys (NULL keeps the default).
    void setButtonLabels(const char* okKey, const char* cancelKey = nullptr,
                         const char* applyKey = nullptr);
    //! Whether the dialog is shown.
    Boolean isPosted() const;
    //! The dialog widget last posted (NULL before the first post).
    Widget lastPosted() const { return _dialog; }
    //! The text last shown.
    const char* lastMessage() const { return _lastMessage; }
    //! The title key set for the next posts, or null.
    const char* title() const { return _title; }
    //! The title text last applied.
    const char* lastTitle() const { return _lastTitle; }

protected:
    //! Makes the dialog widget under parent (a shell).
    virtual Widget createDialog(Widget parent) = 0;
    //! Fills the dialog before it is shown (message, title, buttons).
    virtual void prepost(const char* msg);
    //! The default title when none was set.
    virtual const char* defaultTitle() const { return ""; }
    //! Called on OK.
    virtual void ok(Widget dialog, XtPointer callData);
    //! Called on Cancel.
    virtual void cancel(Widget dialog, XtPointer callData);
    //! Called on Apply.
    virtual void apply(Widget dialog, XtPointer callData);
    //! Whether posts show which buttons (the next post only).
    Boolean _showOK, _showCancel, _showApply, _showHelp;
    Boolean _modal;
    Boolean _literal;  // the message is shown as it is
    Widget _dialog;

private:
    Widget dialogFor(Widget parentShell);
    Widget doPost(const char* msg, Widget parentShell);
    void answer(int reason);
    static Widget shellOf(Widget w);
    static void okCallback(Widget, XtPointer clientData, XtPointer callData);
    static void cancelCallback(Widget, XtPointer clientData, XtPointer callData);
    static void applyCallback(Widget, XtPointer clientData, XtPointer callData);
    static void dialogDestroyed(Widget, XtPointer clientData, XtPointer);

    std::map<Widget, Widget> _dialogs;  // parent shell -> dialog widget
    char* _title;
    char* _lastMessage;
    char* _lastTitle;
    char* _okLabel;
    char* _cancelLabel;
    char* _applyLabel;
    XtCallbackProc _okCB, _cancelCB;
    XtPointer _cbData;
    int* _waitResult;
};

#endif
