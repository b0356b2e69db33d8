// The growable array of track pointers that is a movie's track set.
#ifndef MOVIE_INTERNAL_MVINDEXSET_H
#define MOVIE_INTERNAL_MVINDEXSET_H

#include <cstdint>

struct MVtrack;

struct MVindexSet {
    MVtrack** _elems;  //!< not owned
    int32_t _count;
    int32_t _room;  //!< 8 at creation, doubled when full
};

//! A new empty set. 0, or -1 with 2004.
int __mvIS_Create(MVindexSet** set);
//! Frees the array and the set, not the elements. 0.
int __mvIS_Destroy(MVindexSet* set);
//! Appends. 0, or -1 (2008 null set, 2004 no memory).
int __mvIS_Add(MVindexSet* set, MVtrack* elem);
//! The last element takes the removed one's slot. 0, or -1 with 2001 when
//! the element is not in the set.
int __mvIS_Remove(MVindexSet* set, MVtrack* elem);
//! The element at `index`; null with 2008 outside [0, size).
MVtrack* __mvIS_Elem(const MVindexSet* set, int index);
//! Number of elements.
int __mvIS_Size(const MVindexSet* set);

#endif
