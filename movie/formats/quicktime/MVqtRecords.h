// The parsed records of a QuickTime movie atom: what the atom reader fills
// and the movie builder turns into tracks. Every record owns what it holds
// (tables and texts in containers), so dropping the movie record frees all.
// Made value-initialised (`std::make_unique<T>()`), every number starts at 0.
#ifndef MOVIE_FORMATS_QUICKTIME_MVQTRECORDS_H
#define MOVIE_FORMATS_QUICKTIME_MVQTRECORDS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

//! A 3 x 3 matrix as stored: a b u / c d v / x y w (16.16, u v w 2.30).
struct MVqtMatrix {
    int32_t _m[9];
};

//! Bounding box of a clipping region (the rest of the region is dropped).
struct MVqtRegion {
    int16_t _size;
    int16_t _top, _left, _bottom, _right;
};

struct MVqtHandler {
    uint32_t _versionFlags;
    uint32_t _componentType;
    uint32_t _componentSubtype;
    uint32_t _manufacturer;
    uint32_t _componentFlags;
    uint32_t _componentFlagsMask;
    std::string _name;  //!< empty when the atom had none
};

struct MVqtImageDesc {
    uint32_t _format;
    uint32_t _reserved32;
    uint16_t _reserved16;  //!< field and orientation flags for the maker's codecs
    uint16_t _dataRefIndex;
    uint16_t _version;
    uint16_t _revision;
    uint32_t _vendor;
    uint32_t _temporalQuality;  //!< 1024 stands for 1.0
    uint32_t _spatialQuality;
    int16_t _width;
    int16_t _height;
    uint32_t _hRes, _vRes;  //!< 16.16
    uint32_t _dataSize;
    uint16_t _frameCount;
    char _compressorName[32];  //!< 31 characters and a terminator
    int16_t _depth;
    int16_t _colorTableId;
};

struct MVqtSoundDesc {
    uint32_t _format;
    uint32_t _reserved32;
    uint16_t _reserved16;
    uint16_t _dataRefIndex;
    uint16_t _version;
    uint16_t _revision;
    uint32_t _vendor;
    int16_t _channels;
    int16_t _bitsPerSample;
    uint16_t _compressionId;
    uint16_t _packetSize;
    float _sampleRate;  //!< rounded to a whole number
};

struct MVqtEdit {
    uint32_t _trackDuration;  //!< movie time scale
    int32_t _mediaTime;       //!< media time scale; -1 an empty edit
    uint32_t _mediaRate;      //!< 16.16
};

struct MVqtTimeToSample {
    int32_t _count;
    int32_t _duration;
};

struct MVqtSampleToChunk {
    uint32_t _firstChunk;  //!< 1-based
    uint32_t _samplesPerChunk;
    uint32_t _descriptionId;  //!< 1-based
};

//! Where a track's data lies.
enum class MVqtDataRefKind { AliasPath = 0, MovieFile = 1, DirectPath = 2 };

enum class MVqtMediaKind { None = 0, Video = 1, Sound = 2 };

struct MVqtTrackInfo {
    // Track header ('tkhd').
    uint32_t _versionFlags;  //!< bit 0: enabled
    uint32_t _creationTime, _modificationTime;
    uint32_t _trackId;
    uint32_t _reserved1;
    uint32_t _duration;  //!< movie time scale
    uint32_t _reserved2, _reserved3;
    int16_t _layer;
    uint16_t _alternateGroup;
    int16_t _volume;  //!< 8.8
    uint16_t _reserved4;
    MVqtMatrix _matrix;
    uint32_t _width, _height;  //!< 16.16

    //! Of the time-to-sample table: 0x7fffffff when it is empty, 0 without one.
    int32_t _shortestDuration;
    MVqtRegion _clip;
    uint32_t _matteFlags;
    MVqtImageDesc _matte;

    uint32_t _editFlags;
    std::vector<MVqtEdit> _edits;

    // Media header ('mdhd').
    uint32_t _mediaVersionFlags;
    uint32_t _mediaCreationTime, _mediaModificationTime;
    uint32_t _mediaTimeScale;
    uint32_t _mediaDuration;
    uint16_t _language, _quality;

    MVqtMediaKind _mediaKind = MVqtMediaKind::None;
    uint32_t _descriptionFlags;
    std::vector<MVqtImageDesc> _imageDescs;
    std::vector<MVqtSoundDesc> _soundDescs;

    // Video ('vmhd') or sound ('smhd') media header.
    uint32_t _mediaInfoFlags;
    uint16_t _graphicsMode;
    uint16_t _opcolor[3];
    int16_t _balance;
    uint16_t _soundReserved;

    MVqtDataRefKind _dataRefKind = MVqtDataRefKind::MovieFile;
    std::string _dataRefPath;  //!< kinds AliasPath and DirectPath

    uint32_t _sttsFlags;
    std::vector<MVqtTimeToSample> _timeToSample;
    int64_t _totalSamples;  //!< sum of the time-to-sample counts
    bool _hasTimeToSample;
    uint32_t _stssFlags;
    std::vector<uint32_t> _syncSamples;  //!< 1-based
    uint32_t _stscFlags;
    std::vector<MVqtSampleToChunk> _sampleToChunk;
    uint32_t _stszFlags;
    uint32_t _constantSampleSize;  //!< 0: sizes listed
    uint32_t _sampleSizeCount;
    std::vector<uint32_t> _sampleSizes;
    uint32_t _stcoFlags;
    std::vector<int64_t> _chunkOffsets;
    //! The first child of 'stbl' of a type not read, 0 for none; refused
    //! only once the compression is known to be one the library decodes.
    uint32_t _unknownTableAtom = 0;

    MVqtHandler _mediaInfoHandler;
    MVqtHandler _mediaHandler;
};

struct MVqtMovieInfo {
    uint32_t _versionFlags;
    uint32_t _creationTime, _modificationTime;  //!< seconds since 1904
    uint32_t _timeScale;
    uint32_t _duration;
    uint32_t _preferredRate;  //!< 16.16
    int16_t _preferredVolume; //!< 8.8
    uint16_t _reserved16;
    uint32_t _reserved32[2];
    MVqtMatrix _matrix;
    uint32_t _previewTime, _previewDuration, _posterTime;
    uint32_t _selectionTime, _selectionDuration, _currentTime;
    uint32_t _nextTrackId;
    MVqtRegion _clip;
    //! Newest first: the reverse of the file's order.
    std::vector<std::unique_ptr<MVqtTrackInfo>> _tracks;
    bool _hasUserData;
};

#endif
