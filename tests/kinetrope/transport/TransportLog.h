// Every announcement of a transport, as text in arrival order, so that a
// test compares what happened with one list.
#ifndef TESTS_KINETROPE_TRANSPORT_TRANSPORTLOG_H
#define TESTS_KINETROPE_TRANSPORT_TRANSPORTLOG_H

#include <string>
#include <vector>

#include "kinetrope/transport/SharedTransport.h"

//! Subscribes to the transport callbacks and keeps their texts.
struct TransportLog {
    // One list for all callbacks, so the order between different kinds, such as a time before a
    // stop, can be compared too. Tests clear it between steps.
    std::vector<std::string> seen;

    // The callbacks keep this object's address, so the log must not be moved or destroyed while
    // the transport can still announce.
    void watch(MediaTransport& t)
    {
        t.addCallback(MediaTransport::currentTimeChangedCallback, &time, this);
        t.addCallback(MediaTransport::beginPlayingCallback, &begin, this);
        t.addCallback(MediaTransport::stopPlayingCallback, &stop, this);
        t.addCallback(MediaTransport::selectionChangedCallback, &selection, this);
        // These names come from SharedTransport but are added to whatever transport is given, a
        // MidiTransport included.
        t.addCallback(SharedTransport::playSelOnlyChangedCallback, &selOnly, this);
        t.addCallback(SharedTransport::playbackModeChangedCallback, &mode, this);
        t.addCallback(SharedTransport::playbackSpeedChangedCallback, &speed, this);
        t.addCallback(SharedTransport::lostServerCallback, &lost, this);
    }
    // Turns the client data back into the log; it has to be the pointer that watch handed over.
    static TransportLog* of(void* self) { return static_cast<TransportLog*>(self); }
    static void time(VkCallbackObject*, void* self, void* data)
    {
        auto* t = static_cast<MediaTime_CBStruct*>(data);
        // The fraction is written as it came, without reducing it: 300/600 stays "time 300/600",
        // so a reduced "1/12" was reduced by the transport. Times from playback get a suffix,
        // which makes them differ from a seek to the same time.
        of(self)->seen.push_back("time " + std::to_string(t->time) + "/" +
                                 std::to_string(t->timeScale) +
                                 (t->fromPlayback ? " playing" : ""));
    }
    static void begin(VkCallbackObject*, void* self, void* data)
    {
        // The data must point to a double. std::to_string writes six decimals, so 1.0 becomes
        // "begin 1.000000".
        of(self)->seen.push_back("begin " + std::to_string(*static_cast<double*>(data)));
    }
    static void stop(VkCallbackObject*, void* self, void* data)
    {
        // A stop is expected to bring no data; if it does, the text changes and the comparison
        // fails.
        of(self)->seen.push_back(data ? "stop with data" : "stop");
    }
    static void selection(VkCallbackObject*, void* self, void* data)
    {
        auto* s = static_cast<MediaSelectionChanged_CBStruct*>(data);
        // Start, duration and scale in that order: 50, 100 and 600 give "selection 50+100/600".
        of(self)->seen.push_back("selection " + std::to_string(s->start) + "+" +
                                 std::to_string(s->duration) + "/" + std::to_string(s->timeScale));
    }
    static void selOnly(VkCallbackObject*, void* self, void* data)
    {
        of(self)->seen.push_back("selonly " + std::to_string(*static_cast<int*>(data)));
    }
    static void mode(VkCallbackObject*, void* self, void* data)
    {
        of(self)->seen.push_back("mode " + std::to_string(*static_cast<int*>(data)));
    }
    static void speed(VkCallbackObject*, void* self, void* data)
    {
        // The data is read as a full int, so a speed received as 16 bits must have had its sign
        // extended by then: 0xFF38 has to show as -200, not 65336.
        of(self)->seen.push_back("speed " + std::to_string(*static_cast<int*>(data)));
    }
    static void lost(VkCallbackObject*, void* self, void*) { of(self)->seen.push_back("lost"); }
};

#endif
