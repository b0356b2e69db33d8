/*
 * Ties the application's busy state to C++ scopes, so each busy() gets its notBusy() on every way
 * out of a block. ProgressScope also lends the application one shared dialog for that time.
 */
#include "kinetrope/moviecopy/BusyScope.h"

#include "Vk/VkApp.h"
#include "Vk/VkProgressDialog.h"

BusyScope::BusyScope() : _busy(theApplication != nullptr)
{
    if (_busy) theApplication->busy();
}

BusyScope::~BusyScope()
{
    if (_busy && theApplication) theApplication->notBusy();
}

VkProgressDialog* getTheProgressDialog()
{
    // Made on first use and kept from then on.
    static VkProgressDialog* dialog = new VkProgressDialog("progressDialog");
    return dialog;
}

ProgressScope::ProgressScope(const char* messageKey) : _dialog(nullptr)
{
    if (!theApplication) return;
    _dialog = getTheProgressDialog();
    // The shared dialog may still show the last operation's percentage.
    _dialog->setPercentDone(0);
    theApplication->setBusyDialog(_dialog);
    theApplication->busy(messageKey);
}

ProgressScope::~ProgressScope()
{
    if (!_dialog || !theApplication) return;
    theApplication->notBusy();
    _dialog->unpost();
    // Keeps later busy periods from showing the progress dialog.
    theApplication->setBusyDialog(nullptr);
}

void ProgressScope::setPercent(int percent)
{
    if (_dialog) _dialog->setPercentDone(percent);
}

bool ProgressScope::interrupted() { return _dialog && _dialog->wasInterrupted(); }

void ProgressScope::hide()
{
    if (_dialog) _dialog->unpost();
}
