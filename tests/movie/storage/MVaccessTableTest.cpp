/*
 * Adds entries to the process-wide table of access methods and checks how both lookups, by path
 * and by name, choose among them. Registered match functions decide which paths an entry takes,
 * and the newest suitable entry wins. The tests share one table that is never reset, so entries
 * from the first are still present in the second.
 */
#include <gtest/gtest.h>

#include <string>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"

namespace {

// A nonzero answer claims the name, so this entry takes any path offered to it.
int matchAll(const char*)
{
    return 1;
}

// An entry with this function is never chosen for a path and can be found only by its own name.
int matchNone(const char*)
{
    return 0;
}

// The result points to one static storage that is overwritten by each call, so use it before
// calling again. Null means that no method accepted the name.
MVstorage* methodOf(const char* name)
{
    static MVstorage s;
    s = MVstorage{};
    return __mvS_CheckAccessMethod(name, &s) == 0 ? &s : nullptr;
}

// One process, in order: the table only grows.
TEST(MVaccessTable, BuiltinsFirstThenAdditionsNewestWins)
{
    // Null functions are accepted at registration; nothing here opens a storage through them.
    ASSERT_EQ(__mvAddAccessMethod("catchall", matchAll, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr),
              0);
    ASSERT_EQ(__mvAM_Count(), 5);
    const char* expected[] = {"local", "FD", "Mem", "Dummy", "catchall"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(__mvAM_Name(i), expected[i]);

    // A later method that accepts every name hides "local", and serves
    // names "local" refuses.
    MVstorage* s = methodOf("/tmp/movie.mv");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->_methodName, "catchall");
    ASSERT_NE(methodOf("//server/x"), nullptr);

    // Of two methods with one name, the later one is found.
    ASSERT_EQ(__mvAddAccessMethod("FD", matchNone, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr),
              0);
    MVstorage byName{};
    ASSERT_EQ(__mvS_FindAccessMethodByName("FD", &byName), 0);
    // The added entry was registered without an open function, so the null shows that it was found
    // and not the built-in.
    EXPECT_EQ(byName._open, nullptr);
}

TEST(MVaccessTable, TheHundredAndFirstMethodIsRefused)
{
    // Starts from whatever count is already there. After the test above that is 6, so the names
    // run from "m6" to "m99".
    while (__mvAM_Count() < MV_MAX_ACCESS_METHODS) {
        std::string name = "m" + std::to_string(__mvAM_Count());
        ASSERT_EQ(__mvAddAccessMethod(name.c_str(), matchNone, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr),
                  0);
    }
    __mvSetErrno(0);
    EXPECT_EQ(__mvAddAccessMethod("extra", matchNone, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr),
              -1);
    EXPECT_STREQ(__mvErrorDetail(),
                 "Access Method \"extra\" not added: Table already full with 100 entries\n");
    // A full table is reported by the return value and the detail text alone; the error number
    // stays 0.
    EXPECT_EQ(__mvGetErrno(), 0);
    EXPECT_EQ(__mvAM_Count(), 100);
    MVstorage s{};
    EXPECT_EQ(__mvS_FindAccessMethodByName("extra", &s), -1);
}

}  // namespace
