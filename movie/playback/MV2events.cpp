// Events of the preview front end: the event calls, forwarding the board
// engine's events to the playback queue, and the engine thread's
// scheduling request.
#include <sched.h>

#include <algorithm>
#include <cstdio>

#include "movie/internal/MV2player.h"
#include "movie/internal/MVeventQueue.h"

void __mv2_WarnSlowPlay(int mask)
{
    if (mask & MV_EVENT_MASK_SLOW_PLAY)
        __mv2_Message(MV2_SIGN_BIT, "WARNING: mv2 does not implement SLOW_PLAY events for nimbra\n");
}

int mv2GetEventFD(int* fd)
{
    int result = mvGetEventFD(fd);
    __mv2_WarnSlowPlay(mvGetSelectEvents());
    return result;
}

void mv2SetSelectEvents(int mask)
{
    mvSetSelectEvents(mask);
    __mv2_WarnSlowPlay(mvGetSelectEvents());
}

int mv2GetSelectEvents(void) { return mvGetSelectEvents(); }
int mv2NextEvent(MVevent* event) { return mvNextEvent(event); }
void mv2PeekEvent(MVevent* event) { mvPeekEvent(event); }
int mv2PendingEvents(void) { return mvPendingEvents(); }

int __mv2EV_SendEvent(const MVevent* event)
{
    int bit = 0;
    switch (event->kind) {
    case MV_EVENT_FRAME: bit = MV_EVENT_MASK_FRAME; break;
    case MV_EVENT_STOP: bit = MV_EVENT_MASK_STOP; break;
    case MV_EVENT_ERROR: bit = MV_EVENT_MASK_ERROR; break;
    case MV_EVENT_SLOW_PLAY:
        __mv2_Message(1, "Unimplemented in MV2: %s, %d\n", __FILE__, __LINE__);
        return 0;
    default: return 0;
    }
    return __mvEV_SendEventFor(event->movie, event->frame, event->error, bit);
}

void setscheduling()
{
    // Real-time priority only as the limits allow it; the process never
    // changes its user or group ids.
    if ((__mv2_Verbose & MV2_SIGN_BIT) == 0) return;
    sched_param param{};
    param.sched_priority = std::min(38, sched_get_priority_max(SCHED_RR));
    if (sched_setscheduler(0, SCHED_RR, &param) != 0)
        std::fprintf(stderr,
                     "Nimbra playback: run as root (or setuid root) to enable real time "
                     "scheduling\n");
}
