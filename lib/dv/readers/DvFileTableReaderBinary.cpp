// The binary branch of the data file reader. Reading the binary data file
// belongs to the stream reader, which couples itself to the table here;
// until it is built a recognised binary file is refused with a clear
// report rather than read as text.
#include "lib/dv/misc/DvError.h"
#include "lib/dv/readers/DvFileTableReader.h"

dvError DvFileTableReader::read_binary_file(DvTable*)
{
    return DVE_INCOMPATIBLE_TYPE;
}
