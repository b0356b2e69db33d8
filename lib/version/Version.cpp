#include "lib/version/Version.h"

// Joined at compile time; the texts live as long as the program.
#define FAMILY "Orelane"
#define PRODUCT "Terrov Map Viewer"
#define RELEASE "2.0 Pre Alpha 970404"
#define NOTICE "Copyright the Orelane authors. All rights reserved."

const char* getVersionString()
{
    return FAMILY " " PRODUCT " " RELEASE;
}

const char* getVersionTMString()
{
    return FAMILY "\u2122 " PRODUCT " " RELEASE;
}

const char* getVersionAndCopyright()
{
    return FAMILY "\u2122 " PRODUCT " " RELEASE "\n\n" NOTICE;
}
