// The growable array of referenced slots behind DvTableList and
// DvTableListList (private to them).
#ifndef LIB_DV_TABLES_DVREFSLOTS_H
#define LIB_DV_TABLES_DVREFSLOTS_H

#include <cstdlib>
#include <cstring>

#include "platform/base/FatalAssert.h"

//! Slots of referenced objects of type T; unused slots null with zero fill.
template <typename T>
class DvRefSlots {
public:
    DvRefSlots(unsigned initial, char zeroFill, unsigned step)
        : _count(0), _allocated(0), _step(step ? step : 10), _slots(nullptr), _zeroFill(zeroFill)
    {
        resize(initial ? initial : _step);
    }
    ~DvRefSlots()
    {
        for (unsigned i = 0; i < _count; i++)
            if (_slots[i]) _slots[i]->unref();
        std::free(_slots);
    }
    DvRefSlots(const DvRefSlots&) = delete;
    DvRefSlots& operator=(const DvRefSlots&) = delete;

    unsigned add(T* item)
    {
        if (_count == _allocated) resize(_allocated + _step);
        _slots[_count] = item;
        if (item) item->ref();
        return _count++;
    }
    // occupiedText: the assertion text of a filled slot with zero fill.
    void set(T* item, unsigned index, const char* occupiedText)
    {
        if (index >= _count) {
            unsigned newCount = index + 1;
            if (newCount >= _allocated) {
                unsigned long long room = _allocated;
                while (room <= newCount) room += _step;
                FATAL_ASSERT(room <= 0xFFFFFFFFull);
                resize(static_cast<unsigned>(room));
            }
            // Slots between the old and new count hold nothing to release.
            if (!_zeroFill) std::memset(_slots + _count, 0, sizeof(T*) * (newCount - _count));
            _count = newCount;
        }
        if (_zeroFill && _slots[index]) FATAL_ASSERT_TEXT(occupiedText);
        _slots[index] = item;
        if (item) item->ref();
    }
    void replace(T* item, unsigned index, const char* occupiedText)
    {
        if (index < _count && _slots[index]) {
            T* old = _slots[index];
            _slots[index] = nullptr;
            old->unref();
            set(item, index, occupiedText);
        }
    }
    T* get(unsigned index) const { return index < _count ? _slots[index] : nullptr; }
    unsigned count() const { return _count; }
    unsigned allocated() const { return _allocated; }
    char zeroFill() const { return _zeroFill; }

private:
    void resize(unsigned room)
    {
        T** slots = static_cast<T**>(std::realloc(_slots, sizeof(T*) * room));
        FATAL_ASSERT(slots != nullptr);
        if (_zeroFill && room > _allocated) std::memset(slots + _allocated, 0, sizeof(T*) * (room - _allocated));
        _slots = slots;
        _allocated = room;
    }

    unsigned _count;      //!< slots in use
    unsigned _allocated;  //!< room
    unsigned _step;       //!< growth step
    T** _slots;           //!< malloc'ed
    char _zeroFill;       //!< unused slots kept null
};

#endif
