// A test program linked with FlushRecorder.cpp has an fsync of its own that
// records each flush and what a probe found at that moment, so a test can
// tell that a folder was flushed once a change was in it.
#ifndef TESTS_SUPPORT_FLUSHRECORDER_H
#define TESTS_SUPPORT_FLUSHRECORDER_H

#include <functional>
#include <string>

//! Forgets the flushes so far and asks `probe` at each flush from now on.
void watchFlushes(std::function<bool()> probe);
//! True when a flush of the folder, since watchFlushes, found the probe true.
bool folderFlushedWhenTrue(const std::string& folder);

#endif
