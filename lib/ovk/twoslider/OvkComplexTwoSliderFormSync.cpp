// Keeping the sliders of forms in other processes in step: every announced
// move goes out as a notice, and a notice from another form moves this
// one's scales as if its user had.
#include <Xm/Scale.h>

#include "Vk/VkMsgApp.h"
#include "Vk/VkMsgService.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "lib/ovk/twoslider/OvkSyncNotice.h"

void OvkComplexTwoSliderForm::enableSyncTerrovSliders(Boolean flag)
{
    if (!flag == !_syncEnabled) return;
    if (!flag) {
        removeSyncActions();
        return;
    }
    // Without the application's message client there is nobody to talk to.
    VkMsgClient* client = theMsgApplication ? theMsgApplication->messageClient() : nullptr;
    if (!client || !theMessageService) return;
    _syncEnabled = True;
    _msgClient = client;
    _syncPattern = client->addAction(OvkSyncNotice::syncName, receiveSyncTerrovSlidersNoticeCB, this,
                                     VK_MSG_ACTION_NOTICE, True);
    _queryPattern = client->addAction(OvkSyncNotice::queryName, receiveQueryTerrovSlidersNoticeCB,
                                      this, VK_MSG_ACTION_NOTICE, True);
    theMessageService->updatePatterns();
    sendQueryTerrovSlidersNotice();
}

void OvkComplexTwoSliderForm::removeSyncActions()
{
    if (!_syncEnabled) return;
    _syncEnabled = False;
    if (_msgClient) {
        _msgClient->removeAction(_syncPattern);
        _msgClient->removeAction(_queryPattern);
    }
    _syncPattern = _queryPattern = nullptr;
    _msgClient = nullptr;
}

OvkSyncNotice OvkComplexTwoSliderForm::ownNotice(float position1, float position2) const
{
    OvkSyncNotice notice;
    notice.processId = _processId;
    notice.formId = _formId;
    notice.position1 = position1;
    notice.position2 = position2;
    return notice;
}

void OvkComplexTwoSliderForm::sendSyncTerrovSlidersNotice(float position1, float position2)
{
    if (_msgClient) ownNotice(position1, position2).sendSync(_msgClient);
}

void OvkComplexTwoSliderForm::sendQueryTerrovSlidersNotice()
{
    if (_msgClient) ownNotice(0.0f, 0.0f).sendQuery(_msgClient);
}

void OvkComplexTwoSliderForm::receiveSyncTerrovSlidersNotice(int argc, VkMsgArg* argv)
{
    OvkSyncNotice notice;
    // Anyone on the display can send: a notice that does not read is ignored.
    if (!notice.readSync(argc, argv)) return;
    if (notice.sameSender(ownNotice(0.0f, 0.0f))) return;
    bool moves1 = notice.position1 != _sliderPositions[0];
    bool moves2 = notice.position2 != _sliderPositions[2];
    if (!moves1 && !moves2) return;
    if (_path.numPoints() > 0) {
        // Another form took over: the path no longer leads anywhere.
        _path.stopAnimation();
        _path.clear();
        draw();
    }
    if (moves1) XmScaleSetValue(_ovkComplexSliderScale1, static_cast<int>(notice.position1 * 1000.0f));
    if (_dimensions[1] > 1 && moves2)
        XmScaleSetValue(_ovkComplexSliderScale2, static_cast<int>(notice.position2 * 1000.0f));
    _sliderPositions[0] = notice.position1;
    _sliderPositions[2] = notice.position2;
    // Announced here only: sending it on would echo between the processes.
    callCallbacks(complexTwoSlider1Callback, _sliderPositions);
    _sliderPositions[1] = _sliderPositions[0];
    _sliderPositions[3] = _sliderPositions[2];
}

void OvkComplexTwoSliderForm::receiveQueryTerrovSlidersNotice(int argc, VkMsgArg* argv)
{
    OvkSyncNotice notice;
    if (!notice.readQuery(argc, argv)) return;
    if (notice.sameSender(ownNotice(0.0f, 0.0f)) || !_syncEnabled) return;
    sendSyncTerrovSlidersNotice(_sliderPositions[0], _sliderPositions[2]);
}

Boolean OvkComplexTwoSliderForm::receiveSyncTerrovSlidersNoticeCB(void* clientData,
                                                                  VkMsgFacilityReason, VkMsgMessage,
                                                                  char*, int argc, VkMsgArg* argv)
{
    static_cast<OvkComplexTwoSliderForm*>(clientData)->receiveSyncTerrovSlidersNotice(argc, argv);
    return False;
}

Boolean OvkComplexTwoSliderForm::receiveQueryTerrovSlidersNoticeCB(void* clientData,
                                                                   VkMsgFacilityReason, VkMsgMessage,
                                                                   char*, int argc, VkMsgArg* argv)
{
    static_cast<OvkComplexTwoSliderForm*>(clientData)->receiveQueryTerrovSlidersNotice(argc, argv);
    return False;
}
