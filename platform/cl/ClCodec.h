// One open compressor, decompressor or demultiplexer of a scheme. The base
// keeps the integer parameters; each scheme overrides the work it does. An
// object serves one caller at a time (no lock of its own).
#ifndef PLATFORM_CL_CLCODEC_H
#define PLATFORM_CL_CLCODEC_H

#include <map>
#include <memory>

#include "platform/cl/ClGeometry.h"
#include "platform/cl/CompressionLib.h"

struct ClScheme;
class ClRingBuffer;

class ClCodec {
public:
    //! What the object was opened as.
    enum class Role { Compressor, Decompressor, Demux };

    ClCodec(const ClScheme& scheme, Role role);
    virtual ~ClCodec();
    ClCodec(const ClCodec&) = delete;
    ClCodec& operator=(const ClCodec&) = delete;

    const ClScheme& scheme() const { return _scheme; }
    Role role() const { return _role; }

    //! Stores a value. 0 or -1.
    virtual int setParam(int param, int value);
    //! The stored value, else the scheme's default. 0 or -1.
    virtual int getParam(int param, int* value);
    //! A scheme parameter's number, or -1 (reported) when the name is unknown.
    virtual int paramId(const char* name);

    virtual int compress(int frames, const void* source, int* size, void* destination);
    virtual int decompress(int frames, int size, const void* source, void* destination);
    virtual int readHeader(int size, const void* bytes);
    //! Worst-case bytes of one compressed frame for the geometry: what
    //! CL_PARAM_BUFFER_SIZE reads before it is set.
    virtual int bufferBound(const ClGeometry& geometry);

    //! The input ring made by clCreateBuf (owned), or null.
    ClRingBuffer* ring() const { return _ring.get(); }
    //! Replaces the ring. 0, or -1 reported.
    int makeRing(int size);

    //! Passes a failure to the calling thread's handler; answers -1.
    int fail(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));

protected:
    //! The value of a parameter that was set, or `fallback`.
    int param(int number, int fallback) const;
    bool isSet(int number) const { return _params.count(number) != 0; }
    //! The frame geometry from the parameters; -1 reported when unusable.
    int geometry(ClGeometry& out);
    //! Refuses a frame count other than 1, or 1 and 2 when `fields`.
    int checkFrames(int frames, bool fields);
    //! Refuses a compressed frame larger than CL_PARAM_BUFFER_SIZE.
    int checkCapacity(long long bytes, const ClGeometry& geometry);

private:
    const ClScheme& _scheme;
    Role _role;
    std::map<int, int> _params;
    std::unique_ptr<ClRingBuffer> _ring;
};

#endif
