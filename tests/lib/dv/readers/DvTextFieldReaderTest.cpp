// The reader converts integer, float, double and text fields itself; any
// other class, a subclass included, goes through the type's readFromString.
// Reading the same lines through a type and through a subclass that changes
// nothing must give the same cells and the same reports, for every form a
// field can take and every separator.
#include <cstring>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// The type itself in every respect, but not of its class.
template <typename T>
class SameAs final : public T {
};

class DvTextFieldReaderTest : public ReaderTest {
protected:
    // The report, or the cells (bytes of numbers, texts of strings).
    std::string outcome(DvDataType* type, const std::string& path, char separator, char backslashes)
    {
        DvFileTableReader* reader = new DvFileTableReader(3);
        reader->ref();
        reader->addColumn("a", type);
        reader->addColumn("b", type);
        reader->addColumn("c", new DvStringType);
        reader->_separator = separator;
        reader->_backslashes = backslashes;
        reader->setFile(path.c_str());
        std::string result;
        try {
            DvTable* table = reader->read(nullptr);
            table->ref();
            for (unsigned c = 0; c < 2; c++) {
                for (unsigned r = 0; r < table->nRows(); r++) {
                    const char* cell = static_cast<const char*>(table->column(c)->datap(r));
                    if (type->ownsCellData()) {
                        result += std::string(DvStringType::text(cell)) + "|";
                    } else {
                        for (size_t i = 0; i < type->size(); i++) result += std::to_string(int(cell[i])) + ",";
                        result += "|";
                    }
                }
            }
            dropTable(table);
        } catch (const Reported& r) {
            result = "report: " + r.message;
        }
        reader->unref();
        return result;
    }

    template <typename T>
    void expectSameAsTheTypesOwn(const std::string& path, char separator, char backslashes)
    {
        EXPECT_EQ(outcome(new SameAs<T>, path, separator, backslashes),
                  outcome(new T, path, separator, backslashes));
    }
};

}  // namespace

TEST_F(DvTextFieldReaderTest, EveryFormReadsAsTheTypeReadsIt)
{
    const char* forms[] = {"12", "-7", "+5", "007", " 12", "12 ", "2147483647", "2147483648",
                           "-2147483649", "99999999999999999999", "?", " ?", "? ", "?x", "",
                           "1.5", "-.5e-3", "1.", ".", "-", "+-1", "--1", "1e", "1e+", "1e5",
                           "1e400", "-1e400", "4.9e-330", "3.4e38", "3.5e38", "0x1A", "0X1p3",
                           "inf", "-nan", "nan", "1,5", "1 2", "a\\tb", "x\\", "\\\\"};
    const char separators[] = {'\t', ',', ' ', 'e', '-', '?'};
    int file = 0;
    for (const char* form : forms) {
        for (char separator : separators) {
            std::string line = std::string(form) + separator + form + separator + "end\n";
            std::string path = writeFile("f" + std::to_string(file++), line);
            SCOPED_TRACE("field \"" + std::string(form) + "\", separator '" + separator + "'");
            for (char backslashes : {0, 1}) {
                expectSameAsTheTypesOwn<DvIntType>(path, separator, backslashes);
                expectSameAsTheTypesOwn<DvBooleanType>(path, separator, backslashes);
                expectSameAsTheTypesOwn<DvFloatType>(path, separator, backslashes);
                expectSameAsTheTypesOwn<DvDoubleType>(path, separator, backslashes);
                expectSameAsTheTypesOwn<DvStringType>(path, separator, backslashes);
            }
        }
    }
}
