/*
 * Keeps the document, duration and time scale that a timed view works with, and turns a requested
 * time into one within the movie. A move first goes to the view's own newCurrentTime_CB and is
 * then announced to listeners. Duration and scale are copied at construction and later change only
 * through newMediaDuration_CB, so positioning relies on that notice arriving. Playing and stopping
 * do nothing until a derived view overrides them.
 */
#include "kinetrope/view/VkTimeBasedMediaPreview.h"

#include <algorithm>

#include "kinetrope/document/Composition.h"
#include "kinetrope/transport/TransportPayloads.h"
#include "movie/api/MVtime.h"

const char* const VkTimeBasedMediaPreview::currentTimeChangedCallback = "currentTimeChangedCallback";
const char* const VkTimeBasedMediaPreview::beginPlayingCallback = "beginPlayingCallback";
const char* const VkTimeBasedMediaPreview::stopPlayingCallback = "stopPlayingCallback";

namespace {

// Movies opened by a view are not prescanned.
constexpr int kViewOpenMode = 0x10000;

}  // namespace

VkTimeBasedMediaPreview::VkTimeBasedMediaPreview(const char* name, Composition* document)
    : VkMediaPreview(name),
      _composition(document),
      _mediaDuration(document ? document->getDuration() : 0),
      _mediaTimeScale(document ? document->getTimeScale() : 0),
      _ownsComposition(false)
{
}

VkTimeBasedMediaPreview::VkTimeBasedMediaPreview(const char* name, const char* fileName)
    : VkTimeBasedMediaPreview(name, new Composition(fileName, kViewOpenMode))
{
    // Set only after the delegated constructor, which treats its document as not owned.
    _ownsComposition = true;
}

VkTimeBasedMediaPreview::~VkTimeBasedMediaPreview()
{
    // Runs after the derived destructors, which can therefore still use an owned document.
    if (_ownsComposition) delete _composition;
}

const char* VkTimeBasedMediaPreview::className() { return "VkTimeBasedMediaPreview"; }

void VkTimeBasedMediaPreview::gotoAbsoluteTime(int64_t time, int64_t scale)
{
    // Comparing in the finer of the two scales avoids losing precision. With a duration of 6000 in
    // 600, a request for 300 in 24 becomes 7500, lies past the end and is replaced by 5999 in 600.
    int64_t working = std::max<int64_t>(_mediaTimeScale, scale);
    if (time < 0) {
        time = 0;
    } else {
        int64_t duration = mvConvertTime(_mediaDuration, static_cast<int32_t>(_mediaTimeScale),
                                         static_cast<int32_t>(working));
        time = mvConvertTime(time, static_cast<int32_t>(scale), static_cast<int32_t>(working));
        if (time >= duration) {
            time = _mediaDuration - 1;
            working = _mediaTimeScale;
        }
    }
    // Marked as not from playback, otherwise newCurrentTime_CB in the movie view would ignore it.
    MediaTime_CBStruct record{time, static_cast<uint32_t>(working), false};
    newCurrentTime_CB(this, nullptr, &record);
    callCallbacks(currentTimeChangedCallback, &record);
}

void VkTimeBasedMediaPreview::play(VkCallbackObject*, void*, void*) {}

void VkTimeBasedMediaPreview::stop(VkCallbackObject*, void*, void*) {}

// play() receives the address of a local double, valid only during the call.
void VkTimeBasedMediaPreview::startPlaying(double speed) { play(this, nullptr, &speed); }

void VkTimeBasedMediaPreview::stopPlaying() { stop(this, nullptr, nullptr); }

void VkTimeBasedMediaPreview::newTimeUnit_CB(VkCallbackObject*, void*, void*) {}

void VkTimeBasedMediaPreview::newVolume_CB(VkCallbackObject*, void*, void*) {}

void VkTimeBasedMediaPreview::newMediaDuration_CB(VkCallbackObject*, void*, void* callData)
{
    if (!callData) return;
    auto* d = static_cast<MediaDuration_CBStruct*>(callData);
    _mediaDuration = d->duration;
    _mediaTimeScale = d->timeScale;
}
