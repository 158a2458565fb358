#pragma once

// How often a refreshed sign-in or ballot polls the host, by the number of units.
int RefreshIntervalMs(int unitCount);

// What a sign-in reply of n bytes says: signed-in units and the absent count.
struct SignInCounts
{
    int signedIn = 0;
    int expected = 0;       // after an expected count of 0 took the signed-in count
    int absent = 0;         // never below 0
    bool overExpected = false; // more signed in than expected: the count setting is wrong
};
SignInCounts CountSignIn(const char *reply, int length, int expected);
