// Printing of numbers in the C locale whatever the process locale is.
#ifndef LIB_DV_MISC_DVCLOCALE_H
#define LIB_DV_MISC_DVCLOCALE_H

#include <cstddef>

//! Switches the calling thread to the C locale for its lifetime.
class DvCLocale {
public:
    DvCLocale();
    ~DvCLocale();
    DvCLocale(const DvCLocale&) = delete;
    DvCLocale& operator=(const DvCLocale&) = delete;

    //! snprintf in the C locale; never writes more than size bytes.
    static int format(char* buf, size_t size, const char* fmt, ...)
        __attribute__((format(printf, 3, 4)));
    //! strtod in the C locale.
    static double toDouble(const char* text, char** end);

private:
    void* _previous;  //!< the thread's locale before
};

#endif
