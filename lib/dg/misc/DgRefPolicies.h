// How the library's fields hold what they point to: scene nodes with the
// toolkit's count, data-library objects with their own count, table rows
// not at all (the caller keeps them).
#ifndef DGREFPOLICIES_H
#define DGREFPOLICIES_H

//! Holds toolkit objects (nodes) with SoBase::ref/unref.
struct DgSoBaseRefs {
    template <class T> static void ref(T* p) { if (p) p->ref(); }
    template <class T> static void unref(T* p) { if (p) p->unref(); }
};

//! Holds data-library objects with their DvRef count.
struct DgDvRefs {
    template <class T> static void ref(T* p) { if (p) p->ref(); }
    template <class T> static void unref(T* p) { if (p) p->unref(); }
};

//! Holds nothing: the pointer is only stored.
struct DgNoRefs {
    template <class T> static void ref(T*) {}
    template <class T> static void unref(T*) {}
};

#endif
