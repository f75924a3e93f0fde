// Reading the lines of an FTP directory listing (Unix "ls -l" and DOS styles).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct FtpListEntry {
    std::string name;
    std::string permissions;
    double modified = 0;   // days since 30 December 1899, 0 when unknown
    int64_t size = 0;      // 64-bit: listings report files above 4 GB
    bool directory = false;
};

// The date a listing line without a year is read against.
struct FtpListDate {
    int year, month, day;
};

// One line, without its line break. False for lines that name no entry: totals, blank
// or garbled lines, "." and "..", and names holding CR, LF or NUL (such a name could
// never be sent back to the server safely).
bool ParseFtpListLine(std::string_view line, const FtpListDate& today, FtpListEntry& entry);

// Days since 30 December 1899 of a date and time of day.
double FtpDateToDays(int year, int month, int day, int hour, int minute);
