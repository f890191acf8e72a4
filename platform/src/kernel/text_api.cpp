// The text helpers of the platform's C library.
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "windows.h"

// Rounds half away from zero; -1 for a zero denominator or a result out of range.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    long long product = static_cast<long long>(number) * numerator;
    long long quotient = product / denominator;
    long long remainder = product % denominator;
    if (2 * std::llabs(remainder) >= std::llabs(static_cast<long long>(denominator)))
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient > INT32_MAX || quotient < INT32_MIN)
        return -1;
    return static_cast<int>(quotient);
}

int lstrlen(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source)
{
    if (!destination || !source)
        return nullptr;
    return std::strcpy(destination, source);
}

// Copies at most size-1 characters and always terminates, as the real one does.
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int size)
{
    if (!destination || !source || size <= 0)
        return nullptr;
    int i = 0;
    for (; i < size - 1 && source[i]; ++i)
        destination[i] = source[i];
    destination[i] = 0;
    return destination;
}

LPSTR lstrcat(LPSTR destination, LPCSTR source)
{
    if (!destination || !source)
        return nullptr;
    return std::strcat(destination, source);
}

int lstrcmp(LPCSTR a, LPCSTR b)
{
    int result = std::strcmp(a ? a : "", b ? b : "");
    return (result > 0) - (result < 0);
}

int lstrcmpi(LPCSTR a, LPCSTR b)
{
    int result = strcasecmp(a ? a : "", b ? b : "");
    return (result > 0) - (result < 0);
}
