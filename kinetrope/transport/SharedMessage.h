// The shared transport's wire format: an 8-byte big-endian header (magic 1,
// payload length, event type, value) and a payload of 0, 12 or 20 bytes.
#ifndef KINETROPE_TRANSPORT_SHAREDMESSAGE_H
#define KINETROPE_TRANSPORT_SHAREDMESSAGE_H

#include <cstddef>
#include <cstdint>

//! Event types of the wire (1 to 9).
enum SharedEventType {
    SHARED_CURRENT_TIME = 1,   //!< announce the receiver's own time (never sent by players)
    SHARED_NOP = 2,            //!< nothing (never sent by players)
    SHARED_SELECTION = 3,      //!< 20-byte selection payload
    SHARED_PLAY_SEL_ONLY = 4,  //!< value 0 or 1
    SHARED_LOOP_MODE = 5,      //!< value: loop mode
    SHARED_SPEED = 6,          //!< value: speed x 100, 16-bit two's complement
    SHARED_SEEK = 7,           //!< 12-byte time payload
    SHARED_STOP = 8,           //!< 12-byte time payload: the stop time
    SHARED_START = 9           //!< start playing
};

//! One message, header and payload.
struct SharedMessage {
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kMaxPayload = 20;
    static constexpr std::size_t kMaxSize = kHeaderSize + kMaxPayload;
    static constexpr uint16_t kMagic = 1;

    unsigned char bytes[kMaxSize] = {};
    std::size_t size = kHeaderSize;  //!< header plus payload

    uint16_t magic() const;
    uint16_t length() const;
    uint16_t type() const;
    uint16_t value() const;

    //! A message without payload.
    static SharedMessage simple(uint16_t type, uint16_t value);
    //! A time message (seek or stop).
    static SharedMessage time(uint16_t type, int64_t time, uint32_t scale);
    //! A selection message.
    static SharedMessage selection(int64_t start, int64_t duration, int32_t scale);

    //! The time payload's fields.
    int64_t payloadTime() const;
    uint32_t payloadTimeScale() const;
    //! The selection payload's fields.
    int64_t selectionStart() const;
    int64_t selectionDuration() const;
    int32_t selectionTimeScale() const;
};

//! The payload length that a type 1 to 9 must announce (20, 12 or 0).
std::size_t sharedPayloadLength(uint16_t type);

#endif
