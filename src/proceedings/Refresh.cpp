/*
 * Maps a unit count to a polling interval by table lookup, and counts the non-zero bytes of a
 * sign-in reply as signed-in units.
 */
#include "proceedings/Refresh.h"

int RefreshIntervalMs(int unitCount)
{
    struct Row {
        int below;
        int ms;
    };
    static constexpr Row kTable[] = {{10, 1800},  {20, 2000},  {30, 2500},  {50, 3000},  {100, 4000},
                                     {150, 5000}, {200, 6000}, {250, 7000}, {300, 8000}, {350, 9000},
                                     {400, 10000}, {450, 11000}, {500, 12000}, {550, 15000}};
    // The first row whose bound exceeds the count wins: 30 units give 3000 ms and 120 units give
    // 5000 ms.
    for (const Row &r : kTable)
        if (unitCount < r.below)
            return r.ms;
    return 10000;
}

SignInCounts CountSignIn(const char *reply, int length, int expected)
{
    SignInCounts c;
    for (int i = 0; i < length; ++i)
        if (reply[i] != 0)
            ++c.signedIn;
    // An expected count of 0 takes the signed-in count, so overExpected is false and absent is 0.
    c.expected = expected == 0 ? c.signedIn : expected;
    c.overExpected = c.expected < c.signedIn;
    c.absent = c.overExpected ? 0 : c.expected - c.signedIn;
    return c;
}
