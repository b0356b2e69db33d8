// Replacing a held pointer to a counted object: the new one is referenced
// before the old one is let go, so passing the object already held is safe.
#ifndef DGREPLACEHELD_H
#define DGREPLACEHELD_H

//! held = value, taking a reference on value and releasing the old one.
template <class T>
void dgReplaceHeld(T*& held, T* value)
{
    if (value) value->ref();
    if (held) held->unref();
    held = value;
}

#endif
