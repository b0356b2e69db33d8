// Reassembles shared-transport messages from the bytes a socket delivers in
// whatever pieces, so that neither side ever waits for the rest of one.
#ifndef KINETROPE_TRANSPORT_SHAREDSTREAM_H
#define KINETROPE_TRANSPORT_SHAREDSTREAM_H

#include <cstddef>
#include <vector>

#include "kinetrope/transport/SharedMessage.h"

//! A byte queue that yields whole, checked messages.
class SharedStream {
public:
    enum class Result {
        Message,   //!< a whole message of type 1 to 9 came out
        NeedMore,  //!< the next message is not complete yet
        Ignored,   //!< a whole message of another magic or type was skipped
        Broken     //!< the next header is unfit (too long, or a length its type never has)
    };

    //! Adds received bytes.
    void append(const unsigned char* data, std::size_t count);
    //! Takes the next message from the queue. With strict, a message of
    //! another magic or type is Broken rather than Ignored.
    Result next(SharedMessage& out, bool strict);
    //! Drops everything queued.
    void clear() { _bytes.clear(); }

private:
    std::vector<unsigned char> _bytes;
};

#endif
